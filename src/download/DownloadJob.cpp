#include "download/DownloadJob.h"

#include "base/Utf16.h"
#include "core/AlbumList.h"
#include "core/JobHost.h"
#include "core/JobState.h"
#include "download/ClassicAlbumPhotos.h"
#include "download/DownloadJobState.h"
#include "download/DownloadPool.h"
#include "download/Naming.h"
#include "download/PostDownload.h"
#include "download/StoreAlbumPhotos.h"
#include "net/HttpFetch.h"
#include "site/StoreAddress.h"
#include "text/CleanFileName.h"
#include "text/FixedTexts.h"

#include <QDateTime>

#include <chrono>
#include <memory>
#include <system_error>

namespace {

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

QString FailedPicturesText(int failed) {
    return U(u"%1张图片下载失败").arg(failed);
}

QString JobSummaryText(int failed, int videos) {
    QStringList parts;
    if (failed > 0) parts.append(FailedPicturesText(failed));
    if (videos > 0) parts.append(U(u"跳过%1个视频").arg(videos));
    return parts.join(U(u"，"));
}

int RunDownloadJob(DownloadJobState& job) {
    JobState& state = job.state;
    JobHost& host = job.host;
    state.reloadExtSettings();
    state.clearFailedPictures();
    state.skippedVideos = 0;
    job.jobFilePaths.clear();
    job.picturesFound = 0;
    job.picturesDone = 0;
    job.bytesAtStart = NetBytesReceived();
    QString memberFolder = host.savePathText().trimmed();
    if (memberFolder.isEmpty()) {
        host.message(U(u"请先设置保存路径"));
        EndJob(state, DownOutcome::NoSavePath);
        return 0;
    }
    if (!memberFolder.endsWith(u'/')) memberFolder += u'/';
    memberFolder += state.ownerDir() + state.subDir();
    if (!CreateFolderPath(memberFolder, [&](const QString& level) { host.message(level); })) {
        host.message(U(u"请检测设置的保存路径是否有误"));
        EndJob(state, DownOutcome::BadSavePath);
        return 0;
    }
    SetPathTimes(memberFolder, QDateTime::currentSecsSinceEpoch(), true);

    state.m_nDownState = DOWN_RUNNING;
    host.enterDownloadLook();
    job.setAlbumFolder(memberFolder);
    const ST_SETTINGS settings = state.settings.snapshot();
    const int listType = state.m_nListType.load();
    const ST_DOWNSET& d = settings.downSet[listType];
    job.poolCopies = {d.nMinSizeK, d.nMaxSizeK, d.nThreads, d.nTimeout};
    const uint16_t flags = settings.saveSet[listType].wFlags;

    QList<int> albums;
    const int albumCount = AlbumCount(state.m_pAlbumList);
    for (int i : host.selectedAlbums())
        if (i >= 0 && i < albumCount) albums.append(i);
    {
        std::lock_guard guard(state.m_pAlbumList.lock);
        state.m_pAlbumList.nSelected = static_cast<int32_t>(albums.size());
    }
    if (albums.isEmpty()) host.message(NoAlbumSelectedNotice());

    PicList& pics = job.picList;
    qsizetype collected = 0;
    bool stopped = false;
    // One pool for the whole job; the next album is collected while the current one downloads.
    std::unique_ptr<DownloadPool> pool;
    auto settle = [&](size_t keep) {
        while (pool && pool->unsettled() > keep) {
            const std::shared_ptr<AlbumBatch> b = pool->takeOldest();
            if (!b) break;
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                std::chrono::steady_clock::now() - b->started);
            host.poolFinished(static_cast<int>(seconds.count()), b->total);
            // The history marks an album as complete: with a picture missing, the next run must fetch it.
            if (state.m_nDownState.load() != DOWN_STOP && b->failed == 0 && !b->pics.pageFailed)
                WriteHistory(b->pics.albumFolder, b->pics.addresses.first());
            if (flags & SSF_FIX_FORMAT) FixPictureFormats(b->pics.albumFolder, b->pics.fileNames);
            if (flags & SSF_FIX_ORDER) FixPictureOrder(b->pics.albumFolder, b->pics.fileNames);
            // The picture list shows the album as it ends up, renamed files included.
            if (b->pics.albumFolder == pics.albumFolder) pics.fileNames = b->pics.fileNames;
        }
    };
    // With originals the collection is the slow part: pages are asked for early, original pages by workers
    // that keep their connections for the job.
    std::unique_ptr<PagePrefetch> prefetch;
    std::unique_ptr<OriginalResolver> originals;
    if (listType == 7 && !(flags & SSF_YUPOO_LARGE)) {
        prefetch = std::make_unique<PagePrefetch>(ClassicDetailPageFetch(job));
        originals = std::make_unique<OriginalResolver>(job.poolCopies.threads, &state.stopDownFlag,
                                                       ClassicPageFetch(host));
    }
    for (qsizetype a = 0; a < albums.size(); ++a) {
        if (state.m_nDownState.load() == DOWN_STOP) break;
        settle(1); // at most one album downloads while the next is collected
        if (state.m_nDownState.load() == DOWN_STOP) break;
        pics.clearPictures();
        job.setAlbumFolder(memberFolder);
        state.m_nDownState = DOWN_RUNNING;
        host.setStageText(U(u"正在下载第%1/%2个图集").arg(a + 1).arg(albums.size()));
        host.setDetailText(QStringLiteral("......"));

        // Pictures flow to the pool as the album's pages are read; a download-manager list waits for all.
        const bool listOnly = flags & SSF_LIST_ONLY;
        std::shared_ptr<AlbumBatch> batch;
        qsizetype handed = 0;
        bool startFailed = false;
        // The pictures found so far go to the pool, unless a stop came meanwhile.
        const auto handOver = [&] {
            if (state.m_nDownState.load() == DOWN_STOP) return;
            if (handed == 0 && pics.addresses.size() > 0) {
                DownloadProgress p;
                p.step = DownloadProgress::Step::PicturesStarted;
                p.albumPictures = static_cast<int>(pics.addresses.size());
                p.jobPictures = job.picturesFound.load();
                p.jobDone = job.picturesDone.load();
                p.jobBytes = NetBytesReceived() - job.bytesAtStart;
                host.showProgress(p, U(u"已开始下载图片"));
            }
            for (; handed < pics.addresses.size(); ++handed)
                if (!pool->append(batch, pics, handed)) startFailed = true;
        };
        if (!listOnly) {
            if (!pool) pool = std::make_unique<DownloadPool>(job, job.poolCopies.threads);
            batch = std::make_shared<AlbumBatch>();
            batch->sealed = false;
            pool->submit(batch);
            job.picturesReady = handOver;
        }
        // The next album's first page is asked for now.
        if (prefetch && a + 1 < albums.size()) {
            const QString next = AlbumAt(state.m_pAlbumList, albums[a + 1]).strUrl;
            if (!IsStoreAddress(next)) prefetch->start(ClassicDetailPageAddress(next, 1));
        }
        if (listType > 18)
            host.message(QStringLiteral("Error ListType Code."));
        else if (listType == 7 && IsStoreAddress(AlbumAt(state.m_pAlbumList, albums[a]).strUrl))
            ParseStoreAlbumPhotos(job, albums[a]);
        else if (listType == 7)
            ParseClassicAlbumPhotos(job, albums[a], prefetch.get(), originals.get());
        job.picturesReady = nullptr;
        if (batch) {
            handOver();
            if (handed == 0) { // nothing to download, or a stop before the first page was read
                pool->discard(batch);
                continue;
            }
            pool->seal(batch, pics);
            if (startFailed) {
                host.message(QStringLiteral("Create thread:DownPicFunc failed."));
                pool->abandon(batch); // no history for an album that never downloaded
            }
            if (state.m_nDownState.load() != DOWN_STOP) collected += pics.addresses.size();
            continue;
        }
        if (pics.addresses.isEmpty() || state.m_nDownState.load() == DOWN_STOP) continue;
        collected += pics.addresses.size();

        const QString albumName = AlbumAt(state.m_pAlbumList, albums[a]).strName;
        const QString list =
            pics.albumFolder + FitNameBytes(albumName, QStringLiteral(".lst")) + QStringLiteral(".lst");
        if (!WritePicListFile(pics, list)) state.noteFailedPicture(list + QStringLiteral(" (not written)"));
        const QString aria2 =
            pics.albumFolder + FitNameBytes(albumName, QStringLiteral(".aria2")) + QStringLiteral(".aria2");
        if (!WriteAria2InputFile(pics, aria2))
            state.noteFailedPicture(aria2 + QStringLiteral(" (not written)"));
    }
    prefetch.reset(); // pages asked for early and never taken are done with
    originals.reset();
    settle(0);
    pool.reset();
    stopped = state.m_nDownState.load() == DOWN_STOP;

    host.leaveDownloadLook();
    host.setStageText(U(u"下载完毕"));
    host.setDetailText(
        JobSummaryText(static_cast<int>(state.failedPictures().size()), state.skippedVideos.load()));
    if (collected > 0 && (flags & SSF_OPEN_FOLDER)) host.openFolder(pics.albumFolder);
    EndJob(state, stopped ? DownOutcome::Stopped : DownOutcome::Completed);
    return 0;
}
