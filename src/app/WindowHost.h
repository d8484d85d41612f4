// The job host of the window: every call of a job thread is carried out on the GUI thread. Texts and rows are
// queued (rows in batches, the detail text coalesced); questions and reads wait for the GUI thread's answer,
// and give up with a neutral answer once the window is closing, so a closing window can wait for its jobs.
#pragma once

#include "core/JobHost.h"
#include "listing/AlbumList.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

class CNorvaleDlg;
class CoreState;

class WindowHost : public QObject, public JobHost {
    Q_OBJECT
public:
    WindowHost(CNorvaleDlg& window, CoreState& state);

    // From now on no call waits for the window.
    void beginClosing() { m_closing = true; }
    bool closing() const { return m_closing.load(); }

    void setStageText(const QString& text) override;
    void setDetailText(const QString& text) override;
    void setAlbumCountCaption(const QString& text) override;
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
    int openLoginBrowserAndWait(const QString& address) override;
    void poolFinished(int seconds, int pictures) override;
    void openFolder(const QString& folder) override;

private:
    // Runs f on the GUI thread and returns its result; fallback when the window closes meanwhile.
    // f must hold copies only: the calling thread may have gone on when it runs.
    template <class T> T ask(std::function<T()> f, T fallback) {
        if (QThread::currentThread() == thread()) return f();
        auto answer = std::make_shared<std::promise<T>>();
        std::future<T> result = answer->get_future();
        QMetaObject::invokeMethod(
            this, [this, f, answer, fallback] { answer->set_value(m_closing ? fallback : f()); },
            Qt::QueuedConnection);
        while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            if (m_closing) return fallback;
        return result.get();
    }
    void post(std::function<void()> f);
    void flushRows();

    CNorvaleDlg& m_window;
    CoreState& m_state;
    std::atomic<bool> m_closing{false};

    std::mutex m_pendingLock;
    QList<std::pair<int, ST_PERLISTRECORD>> m_pendingRows;
    QString m_pendingDetail;
    bool m_rowsQueued = false, m_detailQueued = false;
};
