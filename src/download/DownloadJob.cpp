#include "download/DownloadJob.h"

#include "base/Utf16.h"
#include "core/AlbumList.h"
#include "core/CompleteAlbums.h"
#include "core/JobHost.h"
#include "core/JobState.h"
#include "download/ClassicAlbumPhotos.h"
#include "download/DownloadJobState.h"
#include "download/DownloadPool.h"
#include "download/Naming.h"
#include "download/PostDownload.h"
#include "download/StoreAlbumPhotos.h"
#include "download/StoreAlbumRead.h"
#include "net/HttpFetch.h"
#include "site/StoreAddress.h"
#include "text/CleanFileName.h"
#include "text/FixedTexts.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <system_error>
#include <vector>

namespace {

// Store albums whose first page is read while earlier albums are collected and downloaded.
constexpr int kAlbumPagesAhead = 4;
// Albums whose pictures may be in the pool at once: small albums download side by side, yet an album's end
// (history, fixes, side files) waits for no more than this many albums before it.
constexpr size_t kAlbumsInPool = 8;

void EndJob(JobState& state, DownOutcome outcome) {
    state.downOutcome = outcome;
    state.m_nDownState = DOWN_IDLE;
}

} // namespace

QString NoAlbumSelectedNotice() {
    return FixedTextOf(FixedText::NoAlbumSelected);
}

void StartOrStopDownloadJob(DownloadJobState& job) {
    JobState& state = job.state;
    if (state.m_nDownState.load() != DOWN_IDLE) {
        state.requestDownloadStop();
        return;
    }
    state.m_nDownState = DOWN_RUNNING;
    state.stopDownFlag = 0;
    if (state.downThread.joinable()) state.downThread.join(); // the previous job has already ended
    try {
        state.downThread = std::thread([&job] { RunDownloadJob(job); });
    } catch (const std::system_error&) {
        job.host.message(QStringLiteral("Create thread:GetListFunc failed."));
        EndJob(state, DownOutcome::None);
    }
}

QString ProtectedAlbumQuestion(const QString& albumName) {
    return QCoreApplication::translate("DownloadJob", "相册「%1」已加密，是否输入密码？").arg(albumName);
}

QString FailedPicturesText(int failed) {
    return QCoreApplication::translate("DownloadJob", "%n张图片下载失败", nullptr, failed);
}

QString JobSummaryText(int failed, int videos, int fetchedVideos) {
    QStringList parts;
    if (failed > 0) parts.append(FailedPicturesText(failed));
    if (fetchedVideos > 0)
        parts.append(QCoreApplication::translate("DownloadJob", "%n个视频", nullptr, fetchedVideos));
    if (videos > 0) parts.append(QCoreApplication::translate("DownloadJob", "跳过%n个视频", nullptr, videos));
    return parts.join(QCoreApplication::translate("DownloadJob", "，"));
}

namespace {

// One run of the job: the albums in grid order, one pool for all of them, each album settled (history,
// format and order fixes) once its pictures are done, while the next album is collected.
class DownloadRun {
public:
    explicit DownloadRun(DownloadJobState& job) : m_job(job), m_state(job.state), m_host(job.host) {}

    // The member folder, the settings copied for the job, the albums chosen. False when the job cannot run.
    bool prepare();
    void downloadAlbums();
    void finish();

private:
    // Takes back settled albums, oldest first: all that have settled, then, waiting, until at most keep
    // are still in the pool.
    void settle(size_t keep);
    void downloadAlbum(qsizetype position);
    // With the list option: the download-manager lists instead of pictures. False when one was not written.
    bool writeListFiles(int albumIndex);
    bool stopping() const { return m_state.m_nDownState.load() == DOWN_STOP; }
    // How an album that never reached the pool ended, from what its parser left in the picture list.
    AlbumOutcome::End endWithoutPool() const;
    // Reports an album that never reached the pool: now, or once the albums before it in the pool are
    // reported.
    void reportLater(const AlbumOutcome& outcome);
    void report(const AlbumOutcome& outcome);

    DownloadJobState& m_job;
    JobState& m_state;
    JobHost& m_host;
    QString m_memberFolder;
    int m_listType = 0;
    uint16_t m_flags = 0;
    QList<int> m_albums;
    qsizetype m_collected = 0;
    std::unique_ptr<DownloadPool> m_pool;
    std::unique_ptr<PagePrefetch> m_prefetch;
    std::unique_ptr<OriginalResolver> m_originals;
    std::unique_ptr<StoreFirstPages> m_storeFirstPages;
    // The albums in the pool, oldest first, each with the albums after it that ended without the pool: those
    // are reported after it, so albums end in job order.
    struct InPool {
        AlbumOutcome outcome;
        std::vector<AlbumOutcome> after;
    };
    std::deque<InPool> m_inPool;
};

bool DownloadRun::prepare() {
    m_state.reloadExtSettings();
    m_state.clearFailedPictures();
    m_state.skippedVideos = 0;
    m_state.fetchedVideos = 0;
    m_job.jobFilePaths.clear();
    m_job.picturesFound = 0;
    m_job.picturesDone = 0;
    m_job.albumsSelected = 0;
    m_job.albumsDone = 0;
    m_job.albumPosition = 0;
    m_job.bytesAtStart = NetBytesReceived();
    m_memberFolder = MemberFolderOf(m_host.savePathText(), m_state.ownerDir(), m_state.subDir());
    if (m_memberFolder.isEmpty()) {
        m_host.message(QCoreApplication::translate("DownloadJob", "请先设置保存路径"));
        EndJob(m_state, DownOutcome::NoSavePath);
        return false;
    }
    if (!CreateFolderPath(m_memberFolder, [this](const QString& level) { m_host.message(level); })) {
        m_host.message(QCoreApplication::translate("DownloadJob", "请检测设置的保存路径是否有误"));
        EndJob(m_state, DownOutcome::BadSavePath);
        return false;
    }
    SetPathTimes(m_memberFolder, QDateTime::currentSecsSinceEpoch(), true);

    // Running already, unless a stop came meanwhile: that one must stay.
    uint8_t idle = DOWN_IDLE;
    m_state.m_nDownState.compare_exchange_strong(idle, DOWN_RUNNING);
    m_host.enterDownloadLook();
    m_job.setAlbumFolder(m_memberFolder);
    const ST_SETTINGS settings = m_state.settings.snapshot();
    m_listType = m_state.m_nListType.load();
    const ST_DOWNSET& d = settings.downSet[m_listType];
    m_flags = settings.saveSet[m_listType].wFlags;
    m_job.poolCopies = {d.nMinSizeK, d.nMaxSizeK, d.nThreads, d.nTimeout, !(m_flags & SSF_REFETCH_EXISTING)};

    const int albumCount = AlbumCount(m_state.m_pAlbumList);
    for (int i : m_host.selectedAlbums())
        if (i >= 0 && i < albumCount) m_albums.append(i);
    {
        std::lock_guard guard(m_state.m_pAlbumList.lock);
        m_state.m_pAlbumList.nSelected = static_cast<int32_t>(m_albums.size());
    }
    m_job.albumsSelected = static_cast<int>(m_albums.size());
    if (m_albums.isEmpty()) m_host.message(NoAlbumSelectedNotice());
    return true;
}

void DownloadRun::settle(size_t keep) {
    PicList& pics = m_job.picList;
    while (m_pool) {
        const bool wait = m_pool->unsettled() > keep;
        const std::shared_ptr<AlbumBatch> b = wait ? m_pool->takeOldest() : m_pool->takeOldestIfSettled();
        if (!b) break;
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - b->started);
        m_host.poolFinished(static_cast<int>(seconds.count()), b->total);
        // Albums settle after the ones before them: one whose every picture arrived before a stop is whole.
        const bool cut = stopping() && !(b->collectedWhole && b->stopped == 0 && b->done == b->total);
        // The history marks an album as complete: with a picture missing, the next run must fetch it.
        if (!cut && b->failed == 0 && !b->pics.pageFailed)
            WriteHistory(b->pics.albumFolder, b->pics.addresses.first());
        if (m_flags & SSF_FIX_FORMAT) FixPictureFormats(b->pics.albumFolder, b->pics.fileNames);
        if (m_flags & SSF_FIX_ORDER) FixPictureOrder(b->pics.albumFolder, b->pics.fileNames);
        // The picture list shows the album as it ends up, renamed files included.
        if (b->pics.albumFolder == pics.albumFolder) pics.fileNames = b->pics.fileNames;
        if (m_inPool.empty()) continue;
        InPool ended = std::move(m_inPool.front());
        m_inPool.pop_front();
        // As for the history: whole only when it ran to its end with nothing missing.
        ended.outcome.end = cut                                   ? AlbumOutcome::End::Stopped
                            : b->failed > 0 || b->pics.pageFailed ? AlbumOutcome::End::Failed
                                                                  : AlbumOutcome::End::Complete;
        ended.outcome.pictures = b->total;
        ended.outcome.failed = b->failed;
        report(ended.outcome);
        for (const AlbumOutcome& o : ended.after)
            report(o);
    }
}

AlbumOutcome::End DownloadRun::endWithoutPool() const {
    const PicList& pics = m_job.picList;
    if (pics.leftLocked) return AlbumOutcome::End::Protected;
    if (stopping()) return AlbumOutcome::End::Stopped;
    if (pics.pageFailed) return AlbumOutcome::End::Failed;
    return AlbumOutcome::End::Complete;
}

void DownloadRun::reportLater(const AlbumOutcome& outcome) {
    if (m_inPool.empty())
        report(outcome);
    else
        m_inPool.back().after.push_back(outcome);
}

void DownloadRun::report(const AlbumOutcome& outcome) {
    // Whole as the history says it (a list file is no download): the store's record keeps it.
    if (outcome.end == AlbumOutcome::End::Complete && !(m_flags & SSF_LIST_ONLY))
        NoteCompleteAlbum(m_state.m_pAlbumList, outcome.albumIndex, m_memberFolder);
    ++m_job.albumsDone;
    m_host.albumFinished(outcome);
}

void DownloadRun::downloadAlbums() {
    // With originals the collection is the slow part: pages are asked for early, original pages by workers
    // that keep their connections for the job.
    if (m_listType == LIST_TYPE_YUPOO && !(m_flags & SSF_YUPOO_LARGE)) {
        m_prefetch = std::make_unique<PagePrefetch>(ClassicDetailPageFetch(m_job));
        m_originals = std::make_unique<OriginalResolver>(m_job.poolCopies.threads, &m_state.stopDownFlag,
                                                         ClassicPageFetch(m_host));
    }
    if (m_listType == LIST_TYPE_YUPOO) {
        QStringList urls;
        for (int i : std::as_const(m_albums))
            urls.append(AlbumAt(m_state.m_pAlbumList, i).strUrl);
        if (std::any_of(urls.cbegin(), urls.cend(), IsStoreAddress))
            m_storeFirstPages = std::make_unique<StoreFirstPages>(m_job, urls, kAlbumPagesAhead);
    }
    for (qsizetype a = 0; a < m_albums.size(); ++a) {
        if (stopping()) break;
        settle(kAlbumsInPool - 1);
        if (stopping()) break;
        downloadAlbum(a);
    }
    m_storeFirstPages.reset(); // pages read ahead and never taken are done with, those in flight end at once
    m_prefetch.reset();
    m_originals.reset();
    settle(0);
    m_pool.reset();
}

void DownloadRun::downloadAlbum(qsizetype a) {
    PicList& pics = m_job.picList;
    pics.clearPictures();
    m_job.setAlbumFolder(m_memberFolder);
    uint8_t albumDone = DOWN_ALBUM_DONE; // the last album ended early; a stop stays
    m_state.m_nDownState.compare_exchange_strong(albumDone, DOWN_RUNNING);
    m_host.setStageText(
        QCoreApplication::translate("DownloadJob", "正在下载第%1/%2个图集").arg(a + 1).arg(m_albums.size()));
    m_job.albumPosition = static_cast<int>(a + 1);
    m_host.showProgress(m_job.progress(DownloadProgress::Step::AlbumStarted, 0), QStringLiteral("......"));
    AlbumOutcome outcome;
    outcome.albumIndex = m_albums[a];
    outcome.position = static_cast<int>(a + 1);

    // Pictures flow to the pool as the album's pages are read; a download-manager list waits for all.
    const bool listOnly = m_flags & SSF_LIST_ONLY;
    std::shared_ptr<AlbumBatch> batch;
    qsizetype handed = 0;
    bool startFailed = false;
    // The pictures found so far go to the pool, unless a stop came meanwhile.
    const auto handOver = [&] {
        if (stopping()) return;
        if (handed == 0 && pics.addresses.size() > 0)
            m_host.showProgress(m_job.progress(DownloadProgress::Step::PicturesStarted,
                                               static_cast<int>(pics.addresses.size())),
                                QCoreApplication::translate("DownloadJob", "已开始下载图片"));
        for (; handed < pics.addresses.size(); ++handed)
            if (!m_pool->append(batch, pics, handed)) startFailed = true;
    };
    if (!listOnly) {
        if (!m_pool) m_pool = std::make_unique<DownloadPool>(m_job, m_job.poolCopies.threads);
        batch = std::make_shared<AlbumBatch>();
        batch->position = static_cast<int>(a + 1);
        batch->sealed = false;
        m_pool->submit(batch);
        m_job.picturesReady = handOver;
    }
    // The next album's first page is asked for now.
    if (m_prefetch && a + 1 < m_albums.size()) {
        const QString next = AlbumAt(m_state.m_pAlbumList, m_albums[a + 1]).strUrl;
        if (!IsStoreAddress(next)) m_prefetch->start(ClassicDetailPageAddress(next, 1));
    }
    if (m_listType > 18)
        m_host.message(QStringLiteral("Error ListType Code."));
    else if (m_listType == LIST_TYPE_YUPOO &&
             IsStoreAddress(AlbumAt(m_state.m_pAlbumList, m_albums[a]).strUrl))
        ParseStoreAlbumPhotos(m_job, m_albums[a],
                              m_storeFirstPages ? m_storeFirstPages->take(a)
                                                : std::vector<StoreAlbumPageRead>());
    else if (m_listType == LIST_TYPE_YUPOO)
        ParseClassicAlbumPhotos(m_job, m_albums[a], m_prefetch.get(), m_originals.get());
    m_job.picturesReady = nullptr;
    if (!pics.addresses.isEmpty()) outcome.folder = pics.albumFolder;
    if (batch) {
        handOver();
        if (handed == 0) { // nothing to download, or a stop before the first page was read
            m_pool->discard(batch);
            outcome.end = endWithoutPool();
            reportLater(outcome);
            return;
        }
        m_pool->seal(batch, pics);
        m_inPool.push_back({outcome, {}});
        if (startFailed) {
            m_host.message(QStringLiteral("Create thread:DownPicFunc failed."));
            m_pool->abandon(batch); // no history for an album that never downloaded
        }
        if (!stopping()) m_collected += pics.addresses.size();
        return;
    }
    outcome.end = endWithoutPool();
    if (pics.addresses.isEmpty() || stopping()) {
        report(outcome);
        return;
    }
    m_collected += pics.addresses.size();
    outcome.pictures = static_cast<int>(pics.addresses.size());
    if (!writeListFiles(m_albums[a])) outcome.end = AlbumOutcome::End::Failed;
    report(outcome);
}

bool DownloadRun::writeListFiles(int albumIndex) {
    const PicList& pics = m_job.picList;
    const QString albumName = AlbumAt(m_state.m_pAlbumList, albumIndex).strName;
    bool written = true;
    const QString list =
        pics.albumFolder + FitNameBytes(albumName, QStringLiteral(".lst")) + QStringLiteral(".lst");
    if (!WritePicListFile(pics, list)) {
        m_state.noteFailedPicture(list + QStringLiteral(" (not written)"));
        written = false;
    }
    const QString aria2 =
        pics.albumFolder + FitNameBytes(albumName, QStringLiteral(".aria2")) + QStringLiteral(".aria2");
    if (!WriteAria2InputFile(pics, aria2)) {
        m_state.noteFailedPicture(aria2 + QStringLiteral(" (not written)"));
        written = false;
    }
    return written;
}

void DownloadRun::finish() {
    const bool stopped = stopping();
    m_host.leaveDownloadLook();
    m_host.setStageText(stopped ? QCoreApplication::translate("DownloadJob", "下载已终止")
                                : QCoreApplication::translate("DownloadJob", "下载完毕"));
    m_host.showProgress(m_job.progress(DownloadProgress::Step::JobEnded, 0),
                        JobSummaryText(static_cast<int>(m_state.failedPictures().size()),
                                       m_state.skippedVideos.load(), m_state.fetchedVideos.load()));
    if (m_collected > 0 && (m_flags & SSF_OPEN_FOLDER)) m_host.openFolder(m_job.picList.albumFolder);
    EndJob(m_state, stopped ? DownOutcome::Stopped : DownOutcome::Completed);
}

} // namespace

int RunDownloadJob(DownloadJobState& job) {
    DownloadRun run(job);
    if (!run.prepare()) return 0;
    run.downloadAlbums();
    run.finish();
    return 0;
}
