#include "app/WindowJobEvents.h"

#include "app/JobController.h"
#include "app/MainWindow.h"
#include "core/Listing.h"
#include "net/TransferFailure.h"
#include "ui/MessageBox.h"
#include "ui/PasswordDialog.h"

#include <optional>

WindowJobEvents::WindowJobEvents(MainWindow& window, JobController& jobs)
    : QObject(&jobs), m_window(window), m_jobs(jobs) {}

void WindowJobEvents::post(std::function<void()> f) {
    if (QThread::currentThread() == thread()) {
        f();
        return;
    }
    // The caller may have moved on when f runs, so the lambdas given to post hold copies of their
    // arguments.
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

void WindowJobEvents::stageChanged(const QString& text) {
    post([this, text] { m_window.setStageText(text); });
}

void WindowJobEvents::detailChanged(const QString& text) {
    showDetail(text, false);
}

void WindowJobEvents::showDetail(const QString& text, bool pageCount) {
    // Progress arrives per picture: keep the newest text and one pending refresh.
    std::lock_guard guard(m_pendingLock);
    m_pendingDetail = text;
    // Set before the early return below, so the mark describes the newest text even when a refresh
    // is already queued.
    m_detailIsPageCount = pageCount;
    if (m_detailQueued) return;
    m_detailQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            QString latest;
            {
                std::lock_guard inner(m_pendingLock);
                latest = m_pendingDetail;
                m_detailQueued = false;
            }
            m_window.setDetailText(latest);
        },
        Qt::QueuedConnection);
}

// Goes the way of an ordinary detail text, which takes the page-count mark away; a later detail
// text still replaces it.
void WindowJobEvents::problem(const QString& text) {
    detailChanged(text);
}

void WindowJobEvents::notice(const QString& text) {
    // The job goes on at once: the box waits for the user, not the job.
    post([this, text] { MessageBox::Notify(&m_window, text); });
}

void WindowJobEvents::detailedNotice(const QString& text, const QString& details) {
    post([this, text, details] { MessageBox::Notify(&m_window, text, details); });
}

QString WindowJobEvents::failureWords(const QString& failure) const {
    return WindowFailureText(failure);
}

void WindowJobEvents::listingStarted() {
    post([this] { m_jobs.listingStarted(); });
}

// The first row queues the flush and later ones join it: three albums listed before the GUI thread
// gets to it arrive as one call with three rows.
void WindowJobEvents::albumListed(const AlbumRecord& album) {
    std::lock_guard guard(m_pendingLock);
    m_pendingRows.append(album);
    if (m_rowsQueued) return;
    m_rowsQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { flushRows(); }, Qt::QueuedConnection);
}

// m_rowsQueued stays as it is, because a flush already queued still runs and lowers it.
void WindowJobEvents::dropPendingRows() {
    std::lock_guard guard(m_pendingLock);
    m_pendingRows.clear();
}

void WindowJobEvents::flushRows() {
    QList<AlbumRecord> rows;
    {
        std::lock_guard guard(m_pendingLock);
        rows.swap(m_pendingRows);
        m_rowsQueued = false;
    }
    m_jobs.addAlbumRows(rows);
}

// A last page of 0 or less is left out of the text: 40 albums, page 2 of 5 reads "已获取40个相册，第2/5页",
// and with last page 0 "已获取40个相册，第2页".
void WindowJobEvents::listPageRead(int albums, int page, int lastPage) {
    showDetail(lastPage > 0 ? tr("已获取%1个相册，第%2/%3页").arg(albums).arg(page).arg(lastPage)
                            : tr("已获取%1个相册，第%2页").arg(albums).arg(page),
               true);
}

void WindowJobEvents::listingEnded(const Listing& listing) {
    // The running count has done its work once the stage line gives the total; a problem stays.
    bool countShown;
    {
        // The lock is held for this read alone: showDetail takes the same mutex, which cannot be
        // locked twice by one thread.
        std::lock_guard guard(m_pendingLock);
        countShown = m_detailIsPageCount;
    }
    if (countShown) showDetail(QString(), false);
    // The rows came one by one: the window needs the listing's facts, not a second copy of its albums.
    Listing facts;
    facts.address = listing.address;
    facts.member = listing.member;
    facts.failure = listing.failure;
    facts.reason = listing.reason;
    facts.addressRefused = listing.addressRefused;
    facts.stopped = listing.stopped;
    post([this, listing = std::move(facts)] {
        flushRows();
        m_jobs.listingEnded(listing);
    });
}

void WindowJobEvents::downloadStarted(const DownloadStart& start) {
    post([this, start] { m_jobs.downloadStarted(start); });
}

void WindowJobEvents::progress(const DownloadProgress& progress, const QString& text) {
    detailChanged(text); // the detail line shows the counts as the job words them
    using Step = DownloadProgress::Step;
    if (progress.step == Step::PictureDone || progress.step == Step::PictureFound) {
        std::lock_guard guard(m_pendingLock);
        // A newer record replaces the one waiting for the same album. Three pictures done in album
        // 2 and one in album 5 before the refresh runs give two calls, in order of position.
        m_pendingProgress[progress.albumPosition] = progress;
        if (m_progressQueued) return;
        m_progressQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                QMap<int, DownloadProgress> latest;
                {
                    std::lock_guard inner(m_pendingLock);
                    latest.swap(m_pendingProgress);
                    m_progressQueued = false;
                }
                for (const DownloadProgress& p : std::as_const(latest))
                    m_jobs.progress(p);
            },
            Qt::QueuedConnection);
        return;
    }
    // An album's start and the job's end are few and each one counts.
    post([this, progress] { m_jobs.progress(progress); });
}

void WindowJobEvents::albumFolderReady(int, const QString& folder) {
    post([this, folder] { m_jobs.albumFolderReady(folder); });
}

void WindowJobEvents::albumFinished(const AlbumOutcome& outcome) {
    post([this, outcome] { m_jobs.albumFinished(outcome); });
}

void WindowJobEvents::downloadEnded(const DownloadEnd& end) {
    post([this, end] { m_jobs.downloadEnded(end); });
}

bool WindowJobEvents::askYesNo(const QString& text, const QString& caption) {
    // The GUI thread cannot wait in askLater, since it would block the event loop that has to
    // deliver the answer.
    if (QThread::currentThread() == thread()) return MessageBox::Show(&m_window, text, true, caption);
    return askLater<bool>(
        [this, text, caption](std::function<void(bool)> answer) {
            MessageBox::Ask(&m_window, text, caption, std::move(answer));
        },
        false);
}

// The optional keeps a refusal apart from an empty password: without a value the dialog was
// declined or the window is closing, and password is left untouched.
bool WindowJobEvents::askPassword(const QString&, const QString& prompt, const QString& error,
                                  QString& password) {
    const auto answer = ask<std::optional<QString>>(
        [this, prompt, error]() -> std::optional<QString> {
            // The dialog fills a local, not the caller's password, because the caller may have
            // given up waiting by then.
            QString given;
            if (!PasswordDialog::Ask(&m_window, prompt, error, given)) return std::nullopt;
            return given;
        },
        std::nullopt);
    if (!answer) return false;
    password = *answer;
    return true;
}

// For job threads only: unlike askYesNo it has no direct path for the GUI thread, which would wait
// here for a call queued to itself. A closing window answers 0.
int WindowJobEvents::openLoginBrowserAndWait(const QString& address) {
    return askLater<int>(
        [this, address](std::function<void(int)> answer) { m_window.openLoginBrowser(address, answer); }, 0);
}
