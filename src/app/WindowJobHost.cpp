/*
 * Carries the calls of job threads over to the thread this object lives in, where the window is
 * used. Calls without a result go through post, which runs them at once on that thread and queues
 * them from elsewhere; calls with a result go through ask or askLater and block the job until an
 * answer comes or the window closes. Detail text, picture progress and album rows pile up under
 * m_pendingLock, each with a flag that keeps one queued call on its way to collect them. Queued
 * calls run in the order they were posted.
 */
#include "app/WindowJobHost.h"

#include "app/MainWindow.h"
#include "core/JobState.h"
#include "ui/MessageBox.h"
#include "ui/PasswordDialog.h"

#include <QDesktopServices>
#include <QUrl>

#include <optional>

// Having the window as QObject parent ties both to one thread, the one that thread() is compared
// with below.
WindowJobHost::WindowJobHost(MainWindow& window, JobState& state)
    : QObject(&window), m_window(window), m_state(state) {}

void WindowJobHost::post(std::function<void()> f) {
    if (QThread::currentThread() == thread()) {
        f();
        return;
    }
    // f runs after the caller has returned, so what is posted captures its arguments by value.
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

void WindowJobHost::setStageText(const QString& text) {
    post([this, text] { m_window.setStageText(text); });
}

void WindowJobHost::setDetailText(const QString& text) {
    // Progress arrives per picture: keep the newest text and one pending refresh.
    std::lock_guard guard(m_pendingLock);
    m_pendingDetail = text;
    // The refresh already queued reads m_pendingDetail only when it runs: if texts A, B and C
    // arrive before that, the window gets C alone.
    if (m_detailQueued) return;
    m_detailQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            QString latest;
            {
                std::lock_guard inner(m_pendingLock);
                latest = m_pendingDetail;
                // The flag falls in the same locked section that copies the text, so a text stored
                // afterwards queues its own refresh. Cleared any later, it could leave that text
                // unshown.
                m_detailQueued = false;
            }
            m_window.setDetailText(latest);
        },
        Qt::QueuedConnection);
}

void WindowJobHost::showProgress(const DownloadProgress& progress, const QString& text) {
    setDetailText(text); // the detail line shows the counts as the job words them
    using Step = DownloadProgress::Step;
    if (progress.step == Step::PictureDone || progress.step == Step::PictureFound) {
        std::lock_guard guard(m_pendingLock);
        // Progress of the same album replaces what is waiting: two pictures of album 2 leave one
        // entry with the newer counts, while album 3 keeps its own.
        m_pendingProgress[progress.albumPosition] = progress;
        if (m_progressQueued) return;
        m_progressQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                QMap<int, DownloadProgress> latest;
                {
                    std::lock_guard inner(m_pendingLock);
                    // The swap empties the shared map, so the next batch starts fresh and the
                    // window is called without the lock held.
                    latest.swap(m_pendingProgress);
                    m_progressQueued = false;
                }
                for (const DownloadProgress& p : std::as_const(latest))
                    m_window.showDownloadProgress(p);
            },
            Qt::QueuedConnection);
        return;
    }
    // An album's start and the job's end are few and each one counts.
    post([this, progress] { m_window.showDownloadProgress(progress); });
    if (progress.step == Step::JobEnded) {
        // Read now: the job's state bytes are idle by the time the window runs this.
        const bool stopped = m_state.m_nDownState.load() == DOWN_STOP;
        const int failed = static_cast<int>(m_state.failedPictures().size());
        // Posted after the progress above, so the window has handled the JobEnded step before it
        // is told how the download ended.
        post([this, stopped, failed] { m_window.downloadEnded(stopped, failed); });
    }
}

void WindowJobHost::albumFinished(const AlbumOutcome& outcome) {
    post([this, outcome] { m_window.albumFinished(outcome); });
}

void WindowJobHost::showProblem(const QString& text) {
    setDetailText(text);
}

void WindowJobHost::setAlbumCountCaption(const QString& text) {
    post([this, text] { m_window.setAlbumCountCaption(text); });
}

bool WindowJobHost::message(const QString& text, MessageKind kind, const QString& caption) {
    // On the GUI thread askLater would block the very thread that has to run the question, so a
    // question from there goes through ask, as plain messages do.
    if (kind == MessageKind::YesNo && QThread::currentThread() != thread()) {
        const bool yes = askLater<bool>(
            [this, text, caption](std::function<void(bool)> answer) {
                MessageBox::Ask(&m_window, text, caption, std::move(answer));
            },
            false);
        // A stop pressed while the question was open is the answer: nothing more of the job starts.
        const bool stopped =
            m_state.m_nDownState.load() == DOWN_STOP || m_state.m_nListState.load() == LIST_STOP;
        return yes && !stopped;
    }
    // A job thread waits here too, until Show returns; false is the answer when the window closes
    // first.
    return ask<bool>(
        [this, text, kind, caption] {
            return MessageBox::Show(&m_window, text, kind == MessageKind::YesNo, caption);
        },
        false);
}

void WindowJobHost::clearAlbumGrid() {
    {
        std::lock_guard guard(m_pendingLock);
        m_pendingRows.clear();
    }
    post([this] { m_window.clearAlbumGrid(); });
}

void WindowJobHost::addAlbumRow(int albumIndex) {
    // The cut belongs to the job: the download reads the record's name as the folder name.
    const AlbumRecord record = CutAlbumNameForRow(m_state.m_pAlbumList, albumIndex);
    std::lock_guard guard(m_pendingLock);
    // The row carries its own copy of the record, so showing it later does not go back to the
    // job's album list.
    m_pendingRows.append({albumIndex, record});
    if (m_rowsQueued) return;
    m_rowsQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { flushRows(); }, Qt::QueuedConnection);
}

// Must run on the GUI thread. It is reached from the call addAlbumRow queues and from the two
// steps that end a listing; whichever comes first takes all the rows, so a later one may pass on
// an empty list.
void WindowJobHost::flushRows() {
    QList<std::pair<int, AlbumRecord>> rows;
    {
        std::lock_guard guard(m_pendingLock);
        rows.swap(m_pendingRows);
        m_rowsQueued = false;
    }
    m_window.addAlbumRows(rows);
}

void WindowJobHost::finishAlbumRows() {
    post([this] {
        // Rows still waiting go in first, so the finishing step finds them in the window.
        flushRows();
        m_window.finishAlbumRows();
    });
}

QList<int> WindowJobHost::selectedAlbums() {
    // A closing window gives an empty list, which the caller cannot tell from nothing being
    // selected.
    return ask<QList<int>>([this] { return m_window.selectedAlbums(); }, {});
}

void WindowJobHost::enterListingLook() {
    post([this] { m_window.enterListingLook(); });
}

void WindowJobHost::leaveListingLook(bool albumsFound) {
    post([this, albumsFound] {
        flushRows();
        m_window.leaveListingLook(albumsFound);
    });
}

void WindowJobHost::enterDownloadLook() {
    post([this] { m_window.enterDownloadLook(); });
}

void WindowJobHost::leaveDownloadLook() {
    post([this] { m_window.leaveDownloadLook(); });
}

QString WindowJobHost::addressText() {
    return ask<QString>([this] { return m_window.addressText(); }, {});
}

QString WindowJobHost::savePathText() {
    return ask<QString>([this] { return m_window.savePathText(); }, {});
}

void WindowJobHost::addAddressCompletion(const QString& address) {
    post([this, address] { m_window.addAddressCompletion(address); });
}

bool WindowJobHost::askPassword(const QString& prompt, const QString& error, QString& password) {
    // The optional keeps an accepted empty password apart from a cancelled dialog or a closing
    // window. The dialog fills a local string, not the caller's reference, because the job may
    // have given up waiting and returned by then; password is written only on success.
    const auto answer = ask<std::optional<QString>>(
        [this, prompt, error]() -> std::optional<QString> {
            QString given;
            if (!PasswordDialog::Ask(&m_window, prompt, error, given)) return std::nullopt;
            return given;
        },
        std::nullopt);
    if (!answer) return false;
    password = *answer;
    return true;
}

int WindowJobHost::openLoginBrowserAndWait(const QString& address) {
    // The job stays blocked until the window passes on a number; 0 is returned when the window
    // closes first.
    return askLater<int>(
        [this, address](std::function<void(int)> answer) { m_window.openLoginBrowser(address, answer); }, 0);
}

void WindowJobHost::poolFinished(int, int) {
    // Nothing to show: the detail line already counts the pictures.
}

void WindowJobHost::openFolder(const QString& folder) {
    // fromLocalFile keeps characters such as "#" in a folder name as part of the path, where
    // parsing the text as an address would cut it there.
    post([folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
}
