/*
 * Forwards job calls to the window by three routes: post for calls without an answer, ask for
 * those that return one, and a pending store for rows and detail texts. The store and its queued
 * flags are shared between threads under m_pendingLock. A flag goes up with the first value and
 * down when a refresh takes the values, which keeps refreshes from piling up. Calls that end a run
 * of rows flush the store first, so the rows are in the window before its state changes.
 */
#include "app/WindowHost.h"

#include "app/CNorvaleDlg.h"
#include "core/CoreState.h"
#include "ui/MessageBox.h"

#include <QDesktopServices>
#include <QUrl>

WindowHost::WindowHost(CNorvaleDlg& window, CoreState& state)
    : QObject(&window), m_window(window), m_state(state) {}

// On the GUI thread f runs at once and may overtake calls that other threads have queued.
void WindowHost::post(std::function<void()> f) {
    if (QThread::currentThread() == thread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

void WindowHost::setStageText(const QString& text) {
    post([this, text] { m_window.setStageText(text); });
}

void WindowHost::setDetailText(const QString& text) {
    // Progress arrives per picture: keep the newest text and one pending refresh.
    std::lock_guard guard(m_pendingLock);
    m_pendingDetail = text;
    if (m_detailQueued) return;
    m_detailQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag drops in the same locked step that takes the text, so a text set later
            // queues a refresh of its own. The window is called after the lock is released.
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

void WindowHost::setAlbumCountCaption(const QString& text) {
    post([this, text] { m_window.setAlbumCountCaption(text); });
}

bool WindowHost::message(const QString& text, MessageKind kind, const QString& caption) {
    return ask<bool>(
        [this, text, kind, caption] {
            return MessageBox::Show(&m_window, text, kind == MessageKind::YesNo, caption);
        },
        false);
}

// Rows still waiting are dropped before the clear is queued, so they cannot turn up in the grid
// after it.
void WindowHost::clearAlbumGrid() {
    {
        std::lock_guard guard(m_pendingLock);
        m_pendingRows.clear();
    }
    post([this] { m_window.clearAlbumGrid(); });
}

// The record is taken on the calling thread; the flush then works on the stored records and does
// not read the album list.
void WindowHost::addAlbumRow(int albumIndex) {
    // The cut belongs to the job: the download reads the record's name as the folder name.
    const ST_PERLISTRECORD record = CutAlbumNameForRow(m_state.m_pAlbumList, albumIndex);
    std::lock_guard guard(m_pendingLock);
    m_pendingRows.append({albumIndex, record});
    if (m_rowsQueued) return;
    m_rowsQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { flushRows(); }, Qt::QueuedConnection);
}

void WindowHost::flushRows() {
    QList<std::pair<int, ST_PERLISTRECORD>> rows;
    {
        std::lock_guard guard(m_pendingLock);
        rows.swap(m_pendingRows);
        m_rowsQueued = false;
    }
    m_window.addAlbumRows(rows);
}

void WindowHost::finishAlbumRows() {
    post([this] {
        flushRows();
        m_window.finishAlbumRows();
    });
}

// An empty list is also the answer of a closing window, so the caller cannot tell the two apart.
QList<int> WindowHost::selectedAlbums() {
    return ask<QList<int>>([this] { return m_window.selectedAlbums(); }, {});
}

void WindowHost::enterListingLook() {
    post([this] { m_window.enterListingLook(); });
}

void WindowHost::leaveListingLook(bool albumsFound) {
    post([this, albumsFound] {
        flushRows();
        m_window.leaveListingLook(albumsFound);
    });
}

void WindowHost::enterDownloadLook() {
    post([this] { m_window.enterDownloadLook(); });
}

void WindowHost::leaveDownloadLook() {
    post([this] { m_window.leaveDownloadLook(); });
}

QString WindowHost::addressText() {
    return ask<QString>([this] { return m_window.addressText(); }, {});
}

QString WindowHost::savePathText() {
    return ask<QString>([this] { return m_window.savePathText(); }, {});
}

void WindowHost::addAddressCompletion(const QString& address) {
    post([this, address] { m_window.addAddressCompletion(address); });
}

// The calling thread is held until the window returns its number; 0 is the answer when the window
// is closing.
int WindowHost::openLoginBrowserAndWait(const QString& address) {
    return ask<int>([this, address] { return m_window.openLoginBrowser(address); }, 0);
}

void WindowHost::poolFinished(int, int) {
    // Nothing to show: the detail line already counts the pictures.
}

void WindowHost::openFolder(const QString& folder) {
    // fromLocalFile takes the text as a plain path, so a # or % in a folder name is not read as
    // URL syntax.
    post([folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
}
