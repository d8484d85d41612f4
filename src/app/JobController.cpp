#include "app/JobController.h"

#include "app/DesktopNotice.h"
#include "app/GridFiller.h"
#include "app/LastListing.h"
#include "app/MainWindow.h"
#include "app/TransferView.h"
#include "app/WindowJobEvents.h"
#include "core/MemberRecord.h"
#include "download/AlbumFolder.h"
#include "download/DownloadJob.h"
#include "follow/FollowList.h"
#include "follow/FollowSeen.h"
#include "listing/ListJob.h"
#include "listing/ListingProblems.h"
#include "settings/Settings.h"
#include "settings/TextSettings.h"
#include "site/StoreAddress.h"
#include "ui/MessageBox.h"

#include <QDateTime>
#include <QDir>
#include <QUrl>

#include <utility>

JobController::JobController(JobRunner& runner, MainWindow& window, SettingsStore& settings)
    : QObject(&window), m_runner(runner), m_window(window), m_settings(settings),
      m_events(new WindowJobEvents(window, *this)) {
    // From the job's thread, after its last event: the end reaches the window after everything it said.
    m_runner.setJobEnded([this](JobKind kind) {
        // With this object as context, Qt runs the call in the object's own thread and drops it if
        // the object is destroyed before its turn comes.
        QMetaObject::invokeMethod(
            this, [this, kind] { jobEnded(kind); }, Qt::QueuedConnection);
    });
}

JobController::~JobController() {
    stopAllAndWait();
    // Taken out only after the wait, because the callback holds a pointer to this object.
    m_runner.setJobEnded({});
}

// Can run three times on the way out, from the window's closeEvent, from its destructor and from
// this class's destructor, so each step has to bear being repeated.
void JobController::stopAllAndWait() {
    // Nothing of a job waits for the window any more; the stop ends transfers within about a second, and a
    // picture in flight leaves no file.
    m_events->beginClosing();
    m_runner.close();
    // Blocks the GUI thread. A job still waiting for an answer from the window would then never
    // end, which is why beginClosing has to come first.
    m_runner.waitAll();
}

// The first match wins: with a download and a file check both running, only the download is asked
// about. m_syncDownloads keeps its value after a sync has ended, so it is read only together with
// running(Sync).
QString JobController::quitQuestion() const {
    if (m_runner.running(JobKind::Download) || (m_runner.running(JobKind::Sync) && m_syncDownloads))
        return tr("正在下载，确定退出？");
    if (m_runner.running(JobKind::Listing) || m_runner.running(JobKind::Sync))
        return tr("正在获取相册，确定退出？");
    if (m_runner.running(JobKind::Verify)) return tr("正在检查文件，确定退出？");
    return {};
}

// The modes are flags and can be up together, such as a check beside a download. The signal goes
// out only on a real change, and the window redraws its buttons and caption from it.
void JobController::setMode(WindowMode mode, bool on) {
    const WindowModes before = m_mode;
    m_mode.setFlag(mode, on);
    if (m_mode != before) emit modeChanged();
}

void JobController::getAlbumsPressed() {
    if (!m_started) return;
    if (m_listing.valid()) {
        m_listing.stop();
        return;
    }
    // The list stays until the address is accepted.
    const QString address = WithWebScheme(m_window.addressText().trimmed());
    if (address != m_window.addressText().trimmed()) m_window.setAddressText(address);
    if (const QString problem = AddressProblem(address); !problem.isEmpty()) {
        MessageBox::Show(&m_window, problem);
        return;
    }
    // The grid keeps the last albums until the new listing has one of its own: a listing that fails at once
    // takes nothing away.
    m_events->dropPendingRows();
    m_replaceOnFirstRow = true;
    // Covers still coming for a layout switch belong to the old list: the switch is free again at once.
    if (m_window.gridFiller().modeSwitch() != MODE_SWITCH_IDLE) m_window.gridFiller().stopRebuild();
    m_listingSave = m_window.savePathText();
    m_listing = m_runner.start(ListRequest{address, m_listingSave, ReadSkipTitles(m_settings.dataDir())},
                               *m_events, *m_events);
    if (!m_listing.valid()) {
        MessageBox::Show(&m_window, QString::fromLatin1(NO_JOB_THREAD_TEXT));
        return;
    }
    setMode(WindowMode::Listing, true);
}

void JobController::clearListing() {
    m_replaceOnFirstRow = false;
    m_restoredAt = {};
    m_window.clearSelectionBoxes();
    ClearAlbums(m_albums);
    m_member = {};
    m_listingCut = false;
    m_record.reset();
    m_window.gridFiller().newListing();
}

void JobController::downloadPressed() {
    if (m_download.valid()) {
        m_download.stop();
        return;
    }
    // Nothing chosen: a word, and nothing starts.
    const QList<int> chosen = m_window.selectedAlbums();
    if (chosen.isEmpty()) {
        MessageBox::Show(&m_window, NoAlbumSelectedNotice());
        return;
    }
    DownloadRequest request = MakeDownloadRequest(m_albums.records, chosen, m_window.savePathText(), m_member,
                                                  m_settings.downloadOptions());
    // The save folder may have been edited since the listing. The open record is shared only if
    // the request still leads to the same member folder; otherwise the request goes without it.
    if (m_record && m_record->memberFolder() == request.memberFolder) request.record = m_record;
    m_download = m_runner.start(std::move(request), *m_events, *m_events);
    if (!m_download.valid()) {
        MessageBox::Show(&m_window, QString::fromLatin1(NO_JOB_THREAD_TEXT));
        return;
    }
    setMode(WindowMode::Downloading, true);
}

void JobController::retry(const QList<int>& albums) {
    // While a download runs, downloadPressed would stop it instead of starting the retry, so the
    // call is dropped here.
    if (albums.isEmpty() || m_mode & (WindowMode::Listing | WindowMode::Downloading)) return;
    m_window.selectAlbums(albums);
    downloadPressed();
}

bool JobController::openFollowed(const QString& address, const QString& save) {
    if (m_mode & (WindowMode::Listing | WindowMode::Downloading)) {
        MessageBox::Show(&m_window, tr("请等当前任务结束后再打开"));
        return false;
    }
    // Address and save folder go into the window first, because getAlbumsPressed reads both from
    // there.
    m_window.setAddressText(address);
    m_window.takeSaveFolder(save);
    getAlbumsPressed();
    // In time although set after the start: listingEnded runs on this same thread, so not before
    // this method returns.
    m_selectNewWhenListed = m_listing.valid(); // nothing started: nothing to select
    return true;
}

void JobController::checkFiles() {
    if (m_check.valid()) return;
    VerifyRequest request;
    // Every member folder under the save folder, as "verify --save" does: a store not in the grid is
    // checked too.
    request.saveFolder = m_window.savePathText().trimmed();
    m_checkedSave = request.saveFolder;
    m_check = m_runner.start(request, *m_events, *m_events);
    if (!m_check.valid()) {
        MessageBox::Show(&m_window, QString::fromLatin1(NO_JOB_THREAD_TEXT));
        return;
    }
    m_stageBeforeCheck = m_window.stageText(); // back once the check is over
    m_window.setStageText(tr("正在检查文件..."));
    setMode(WindowMode::Checking, true);
}

void JobController::checkEnded(const VerifyResult& result) {
    m_window.setStageText(m_stageBeforeCheck);
    if (result.stopped) return;
    if (result.folders.isEmpty()) {
        // A record that is there but cannot be read was said in the status line, and again here.
        MessageBox::Notify(&m_window,
                           result.unreadable.isEmpty()
                               ? tr("这里还没有下载记录：%1").arg(m_window.savePathText().trimmed())
                               : RecordUnreadableText(result.unreadable.first()));
        return;
    }
    // The damaged albums by member folder, in the order found; those of the grid's member lose "complete".
    const QString gridFolder =
        m_member.ownerFolder.isEmpty() ? QString() : QDir::cleanPath(MemberFolderOf(m_checkedSave, m_member));
    QStringList lines;
    int albums = 0;
    for (const FolderCheck& folder : result.folders) {
        QList<QString> order;
        QHash<QString, std::pair<QString, int>> damaged; // album: title, files
        for (const FileProblem& p : folder.problems) {
            if (!damaged.contains(p.albumId)) order.append(p.albumId);
            auto& d = damaged[p.albumId];
            d.first = p.albumTitle;
            ++d.second;
        }
        const bool inGrid = !gridFolder.isEmpty() && QDir::cleanPath(folder.memberFolder) == gridFolder;
        const QString member = QDir(folder.memberFolder).dirName();
        for (const QString& id : std::as_const(order)) {
            const auto& [title, files] = damaged.value(id);
            ++albums;
            lines << tr("%1 / %2：%n个文件缺少或损坏", nullptr, files)
                         .arg(member, title.isEmpty() ? id : title);
            if (!inGrid) continue;
            for (AlbumRecord& r : m_albums.records)
                if (r.albumId == id) {
                    r.complete = false;
                    m_window.transfers().albumDamaged(r.listIndex, files);
                }
        }
    }
    const int folders = int(result.folders.size());
    if (result.problems == 0) {
        MessageBox::Notify(
            &m_window, tr("检查了%1个会员文件夹中的%n个文件，都完好", nullptr, result.files).arg(folders));
        return;
    }
    // A box stays readable: the first albums, and how many more.
    constexpr int kShown = 30;
    const int more = int(lines.size()) - kShown;
    if (more > 0) {
        lines = lines.mid(0, kShown);
        lines << tr("……还有%n个相册", nullptr, more);
    }
    MessageBox::Notify(
        &m_window,
        tr("检查了%1个会员文件夹中的%n个文件：%2个相册的%3个文件缺少或损坏。这些相册不再算作已下载，"
           "勾选“只选新相册”再下载即可补回。",
           nullptr, result.files)
                .arg(folders)
                .arg(albums)
                .arg(result.problems) +
            u'\n' + lines.join(u'\n'));
}

// Shows no message of its own, so the caller has to act on false. m_syncDownloads changes only
// after a successful start: a refused request must not alter what quitQuestion says about the sync
// that is running.
bool JobController::startSync(const SyncRequest& request, SyncEvents& events, JobQuestions& questions) {
    if (m_sync.valid()) return false;
    m_sync = m_runner.start(request, events, questions);
    if (!m_sync.valid()) return false;
    m_syncDownloads = !request.checkOnly;
    setMode(WindowMode::Syncing, true);
    return true;
}

void JobController::stopSync() {
    m_sync.stop();
}

void JobController::jobEnded(JobKind kind) {
    switch (kind) {
    case JobKind::Listing:
        if (!m_listing.valid() || m_listing.running()) return;
        // Kept for the downloads of these albums: the member folder's record is opened once. A listing that
        // left the last albums in the grid leaves their record too.
        if (!m_replaceOnFirstRow) m_record = m_listing.result().record;
        m_replaceOnFirstRow = false;
        m_listing = {};
        setMode(WindowMode::Listing, false);
        break;
    case JobKind::Download:
        if (!m_download.valid() || m_download.running()) return;
        m_download = {};
        m_jobFolder.clear();
        m_albumFolder.clear();
        setMode(WindowMode::Downloading, false);
        break;
    case JobKind::Verify: {
        if (!m_check.valid() || m_check.running()) return;
        const VerifyResult result = m_check.result();
        m_check = {};
        setMode(WindowMode::Checking, false);
        checkEnded(result);
        break;
    }
    case JobKind::Sync: {
        if (!m_sync.valid() || m_sync.running()) return;
        const SyncResult result = m_sync.result();
        m_sync = {};
        setMode(WindowMode::Syncing, false);
        emit syncEnded(result);
        break;
    }
    }
}

QString JobController::downloadFolder() const {
    return m_albumFolder.isEmpty() ? m_jobFolder : m_albumFolder;
}

void JobController::addAlbumRows(const QList<AlbumRecord>& rows) {
    if (rows.isEmpty()) return;
    if (m_replaceOnFirstRow) clearListing();
    for (const AlbumRecord& record : rows) {
        // The listing named it for its row already: kept as it is, at its place in the listing.
        if (record.listIndex != AlbumCount(m_albums)) continue;
        m_albums.records.push_back(record);
        m_window.gridFiller().add(record.listIndex, record);
    }
}

void JobController::listingStarted() {
    m_window.clearSelectionBoxes();
    m_window.updateAlbumCaption();
    m_window.setStageText(tr("正在获取相册列表，请稍等..."));
    m_window.setDetailText(QString());
    m_window.hideNoticeLine();
    m_window.transfers().clear();
}

void JobController::listingEnded(const Listing& listing) {
    if (m_replaceOnFirstRow) {
        // Not one album: a failure or a stop leaves the last albums where they are; a member that really has
        // none empties the grid.
        if (listing.stopped || !listing.failure.isEmpty() || listing.addressRefused) {
            m_selectNewWhenListed = false;
            m_window.updateAlbumCaption();
            return;
        }
        clearListing();
    }
    m_member = listing.member;
    m_listedSave = m_listingSave;
    const int n = AlbumCount(m_albums);
    m_listingCut = n > 0 && !listing.failure.isEmpty();
    m_listedAddress = listing.address;
    m_listedAt = QDateTime::currentDateTime();
    if (n > 0) {
        m_window.keepAddress(listing.address);
        m_window.fitRowsToContents();
    }
    m_window.updateAlbumCaption();
    if (n > 0 && m_settings.addHistory(HistoryKind::Address, listing.address))
        m_window.addAddressEntry(listing.address);
    if (std::exchange(m_selectNewWhenListed, false) && n > 0) m_window.selectNewAlbums();
}

QStringList JobController::albumFolderNames() const {
    return AlbumFolderNames(m_albums.records, m_settings.downloadOptions().naming);
}

void JobController::relist() {
    if (m_listedAddress.isEmpty() || m_mode & (WindowMode::Listing | WindowMode::Downloading)) return;
    m_window.setAddressText(m_listedAddress);
    getAlbumsPressed();
}

void JobController::saveLastListing() {
    const QString dataDir = m_settings.dataDir();
    // A listing that replaced the grid and has not ended has no address, time or member of its own yet: the
    // file of the last whole one stays.
    if (m_listing.valid() && !m_replaceOnFirstRow) return;
    if (m_albums.records.empty()) {
        LastListing::Remove(dataDir);
        return;
    }
    LastListing last;
    last.address = m_listedAddress;
    last.listedAt = m_listedAt;
    last.member = m_member;
    last.albums = m_albums.records;
    last.selected = m_window.selectedAlbums();
    last.sortColumn = m_window.gridSortColumn(&last.sortAscending);
    last.cut = m_listingCut;
    last.save(dataDir);
}

void JobController::restoreLastListing() {
    if (!m_albums.records.empty() || m_listing.valid()) return;
    std::optional<LastListing> last = LastListing::Load(m_settings.dataDir());
    if (!last) return;
    clearListing();
    m_listedAddress = last->address;
    m_listedAt = last->listedAt.isValid() ? last->listedAt.toLocalTime() : QDateTime::currentDateTime();
    m_member = last->member;
    m_listingCut = last->cut;
    addAlbumRows(QList<AlbumRecord>(last->albums.begin(), last->albums.end()));
    m_restoredAt = m_listedAt;
    m_listedSave = m_window.savePathText();
    m_window.fitRowsToContents();
    m_window.restoreGridSort(last->sortColumn, last->sortAscending);
    m_window.selectAlbums(last->selected);
    if (!last->address.isEmpty()) {
        // An address given at the start (the command line, the clipboard) stays; else the grid's own.
        if (m_window.addressText().trimmed().isEmpty()) m_window.setAddressText(last->address);
        m_window.keepAddress(last->address);
    }
    m_window.updateAlbumCaption();
    m_window.updateActionState();
}

int JobController::listedCountOf(const QString& address, const QString& save) const {
    const int n = AlbumCount(m_albums);
    // The record goes to the grid's downloads: it is free only while none runs.
    if (n == 0 || m_listing.valid() || m_download.valid() || m_check.valid()) return -1;
    if (!SameFollowAddress(m_listedAddress, address) || m_listedSave.trimmed().isEmpty()) return -1;
    if (QDir::cleanPath(m_listedSave.trimmed()) != QDir::cleanPath(save.trimmed())) return -1;
    return n;
}

int JobController::markListedAsSeen(QString& why) {
    if (!m_record) { // a member folder that kept no record yet gets one
        const QString folder = MemberFolderOf(m_listedSave, m_member);
        auto record = std::make_shared<MemberRecord>(folder);
        if (!QDir().mkpath(folder) || !record->open(true)) {
            why = RecordNotWrittenText(folder, record->error());
            return -1;
        }
        const QString member = MemberKeyOf(m_listedAddress), held = record->member();
        if (!held.isEmpty() && !SameMember(held, member)) {
            why = RecordOfAnotherMemberText(folder, held);
            return -1;
        }
        if (held.isEmpty()) record->setMember(member);
        m_record = std::move(record);
    }
    return MarkListedAsSeen(*m_record, m_albums.records, QDateTime::currentSecsSinceEpoch(), why);
}

void JobController::downloadStarted(const DownloadStart& start) {
    m_jobFolder = start.memberFolder;
    m_albumFolder.clear();
    m_window.transfers().begin(start.albums, start.listedCounts);
}

void JobController::progress(const DownloadProgress& progress) {
    // Until an album's own folder is there, "打开" opens the member folder.
    if (progress.step == DownloadProgress::Step::AlbumStarted) m_albumFolder.clear();
    m_window.transfers().progress(progress);
}

void JobController::albumFolderReady(const QString& folder) {
    m_albumFolder = folder;
}

void JobController::albumFinished(const AlbumOutcome& outcome) {
    // The grid's remark says so from the next layout or listing on.
    if (outcome.recorded) SetAlbumComplete(m_albums, outcome.albumIndex);
    m_window.transfers().albumFinished(outcome);
}

void JobController::downloadEnded(const DownloadEnd& end) {
    m_lastDownloadEnd = end;
    TransferView& transfers = m_window.transfers();
    // m_jobFolder is still set here, because jobEnded clears it only after the job's last event.
    transfers.end(end.stopped, m_jobFolder, end.failedPictures);
    if (!end.folderToOpen.isEmpty()) m_window.openOnDesktop(QUrl::fromLocalFile(end.folderToOpen));
    // A long job that ended while the user looked elsewhere is worth a word on the desktop.
    if (transfers.lastJobMs() > 60 * 1000 && !m_window.isActiveWindow() && !transfers.summaryText().isEmpty())
        DesktopNotice::Send(QStringLiteral("Norvale"), transfers.summaryText());
}
