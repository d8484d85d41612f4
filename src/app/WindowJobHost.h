// The job host of the window: every call of a job thread is carried out on the GUI thread. Texts and rows are
// queued (rows in batches, the detail text coalesced); questions and reads wait for the GUI thread's answer,
// and give up with a neutral answer once the window is closing, so a closing window can wait for its jobs.
#pragma once

#include "core/AlbumList.h"
#include "core/JobHost.h"

#include <QMap>
#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

class MainWindow;
class JobState;

class WindowJobHost : public QObject, public JobHost {
    Q_OBJECT
public:
    WindowJobHost(MainWindow& window, JobState& state);

    // From now on no call waits for the window.
    void beginClosing() { m_closing = true; }
    bool closing() const { return m_closing.load(); }

    void setStageText(const QString& text) override;
    void setDetailText(const QString& text) override;
    void setAlbumCountCaption(const QString& text) override;
    void showProgress(const DownloadProgress& progress, const QString& text) override;
    void showProblem(const QString& text) override;
    void albumFinished(const AlbumOutcome& outcome) override;
    bool message(const QString& text, MessageKind kind, const QString& caption) override;
    void clearAlbumGrid() override;
    void addAlbumRow(int albumIndex) override;
    void finishAlbumRows() override;
    QList<int> selectedAlbums() override;
    void enterListingLook() override;
    void leaveListingLook(bool albumsFound) override;
    void enterDownloadLook() override;
    void leaveDownloadLook() override;
    QString addressText() override;
    QString savePathText() override;
    void addAddressCompletion(const QString& address) override;
    bool askPassword(const QString& prompt, const QString& error, QString& password) override;
    int openLoginBrowserAndWait(const QString& address) override;
    void poolFinished(int seconds, int pictures) override;
    void openFolder(const QString& folder) override;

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
    void flushRows();

    MainWindow& m_window;
    JobState& m_state;
    std::atomic<bool> m_closing{false};

    std::mutex m_pendingLock;
    QList<std::pair<int, AlbumRecord>> m_pendingRows;
    QString m_pendingDetail;
    bool m_rowsQueued = false, m_detailQueued = false;
    // Per-picture counts: the newest one of each album and one pending refresh.
    QMap<int, DownloadProgress> m_pendingProgress;
    bool m_progressQueued = false;
};
