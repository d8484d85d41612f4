// The window's side of its jobs: every event and question of a job thread is carried out on the GUI thread.
// Texts and rows are queued (rows in batches, the detail text coalesced), notices shown in a box the job
// does not wait for; questions wait for the GUI thread's answer, and give up with a neutral answer once the
// window is closing, so a closing window can wait for its jobs.
#pragma once

#include "core/AlbumList.h"
#include "core/DownloadEvents.h"
#include "core/JobQuestions.h"
#include "core/ListEvents.h"
#include "download/VerifyFiles.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

class JobController;
class MainWindow;

class WindowJobEvents : public QObject,
                        public ListEvents,
                        public DownloadEvents,
                        public VerifyEvents,
                        public JobQuestions {
    Q_OBJECT
public:
    WindowJobEvents(MainWindow& window, JobController& jobs);

    // A new listing: rows of the last one still on their way are dropped.
    void dropPendingRows();
    // From now on no question waits for the window.
    void beginClosing() { m_closing = true; }
    bool closing() const { return m_closing.load(); }

    void stageChanged(const QString& text) override;
    void detailChanged(const QString& text) override;
    void problem(const QString& text) override;
    void notice(const QString& text) override;
    void detailedNotice(const QString& text, const QString& details) override;
    QString failureWords(const QString& failure) const override;
    void listingStarted() override;
    void albumListed(const AlbumRecord& album) override;
    void listPageRead(int albums, int page, int lastPage) override;
    void listingEnded(const Listing& listing) override;
    void downloadStarted(const DownloadStart& start) override;
    void progress(const DownloadProgress& progress, const QString& text) override;
    void albumFolderReady(int position, const QString& folder) override;
    void albumFinished(const AlbumOutcome& outcome) override;
    void downloadEnded(const DownloadEnd& end) override;

    bool askYesNo(const QString& text, const QString& caption) override;
    bool askPassword(const QString& store, const QString& prompt, const QString& error,
                     QString& password) override;
    int openLoginBrowserAndWait(const QString& address) override;
    bool waitsForAPerson() const override { return true; }

private:
    // Runs f on the GUI thread and returns its result; fallback when the window closes meanwhile.
    // f must hold copies only: the calling thread may have gone on when it runs.
    template <class T> T ask(std::function<T()> f, T fallback) {
        if (QThread::currentThread() == thread()) return f();
        return askLater<T>([f](std::function<void(T)> answer) { answer(f()); }, fallback);
    }
    // As ask, for what answers later than it starts (a window the user closes): start runs on the GUI thread
    // and hands the answer to the function it is given, once, whenever it comes.
    template <class T> T askLater(std::function<void(std::function<void(T)>)> start, T fallback) {
        auto answer = std::make_shared<std::promise<T>>();
        auto given = std::make_shared<std::atomic<bool>>(false);
        std::future<T> result = answer->get_future();
        QMetaObject::invokeMethod(
            this,
            [this, start, answer, given, fallback] {
                const auto deliver = [answer, given](T value) {
                    if (!given->exchange(true)) answer->set_value(std::move(value));
                };
                if (m_closing)
                    deliver(fallback);
                else
                    start(deliver);
            },
            Qt::QueuedConnection);
        while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            if (m_closing) return fallback;
        return result.get();
    }
    void post(std::function<void()> f);
    // pageCount: the text is a listing's running count, cleared when the listing ends.
    void showDetail(const QString& text, bool pageCount);
    void flushRows();

    MainWindow& m_window;
    JobController& m_jobs;
    std::atomic<bool> m_closing{false};

    std::mutex m_pendingLock;
    QList<AlbumRecord> m_pendingRows;
    QString m_pendingDetail;
    bool m_rowsQueued = false, m_detailQueued = false;
    bool m_detailIsPageCount = false;
    // Per-picture counts: the newest one of each album and one pending refresh.
    QMap<int, DownloadProgress> m_pendingProgress;
    bool m_progressQueued = false;
};
