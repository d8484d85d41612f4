/*
 * Walks an album's pages from 1 up and passes new items to AddPicture with their name text,
 * request headers and extension. A page comes from those read ahead or from the site, may be read
 * again after a login, and is then filtered by the ids seen so far. The walk ends at a failed
 * page, a declined login, an ended album, a page without new ids or the last page announced. What
 * became of the album stays in job.picList and in the counters of job.state.
 */
#include "download/StoreAlbumPhotos.h"

#include "base/Utf16.h"
#include "core/AlbumList.h"
#include "core/JobHost.h"
#include "core/JobState.h"
#include "download/ClassicAlbumPhotos.h"
#include "download/DownloadJob.h"
#include "download/DownloadJobState.h"
#include "download/Naming.h"
#include "download/StoreAlbumPage.h"
#include "download/StoreVideo.h"
#include "site/SitePages.h"
#include "site/StoreAddress.h"
#include "site/StoreHeaders.h"
#include "site/StoreMarkup.h"

#include <QCoreApplication>
#include <QSet>
#include <QUrl>

namespace {

bool AlbumEnded(const JobState& state) {
    // One load, so both comparisons judge the same state even if another thread changes it between
    // them.
    const uint8_t s = state.m_nDownState.load();
    return s == DOWN_STOP || s == DOWN_ALBUM_DONE;
}

} // namespace

void ParseStoreAlbumPhotos(DownloadJobState& job, int albumIndex, std::vector<StoreAlbumPageRead> ahead) {
    JobState& state = job.state;
    JobHost& host = job.host;
    const AlbumRecord r = AlbumAt(state.m_pAlbumList, albumIndex);
    StoreAddress album;
    // Without an album id there is no page to ask for, so the album ends here with no failure
    // noted.
    if (!ParseStoreAddress(r.strUrl, album) || album.albumId.isEmpty()) return;
    // The flags are taken once, so a settings change during the album does not mix picture sizes.
    const uint16_t flags = state.settings.snapshot().saveSet[state.m_nListType.load()].wFlags;
    const bool large = flags & SSF_YUPOO_LARGE;
    const bool videos = flags & SSF_VIDEOS;
    const QString scheme = QUrl(album.origin).scheme(); // videos are asked for as the album page is
    const QString referer = album.albumUrl();
    // The site refuses a picture whose request does not name its album page.
    const QString headerLines = StorePictureHeaders(referer);
    state.setPhotoBase(album.origin + u'/');

    FetchRequest req = SitePageRequest(&state.stopDownFlag,
                                       [&host](int seconds) { host.setDetailText(BusyWaitText(seconds)); });
    // Kept across pages: it drops repeats within a page and lets a repeated page show as nothing
    // new.
    QSet<QString> seen;
    QString description;
    // True when the page brought nothing to collect: a failure of the album, unless a stop cut it. A removed
    // album is a failure of its own: asking again brings nothing, the job goes on.
    const auto unreadable = [&state, &job](StoreAlbumPageRead& read, const QString& url) {
        if (read.fetched && !read.removed) return false;
        if (!read.fetched && state.stopDownFlag.load()) return true;
        if (read.removed) read.failure = AlbumRemovedText();
        state.noteFailedPicture(url + QStringLiteral(" (") + read.failure + u')');
        job.picList.pageFailed = true;
        return true;
    };
    for (int n = 1;; ++n) {
        const QString url = album.albumPageUrl(n);
        // With 2 pages read ahead, n = 1 and 2 take them and n = 3 is the first request. A
        // moved-out entry is not used again, as n only grows.
        StoreAlbumPageRead read = size_t(n) <= ahead.size() ? std::move(ahead[size_t(n - 1)])
                                                            : ReadStoreAlbumPage(req, url, referer);
        if (unreadable(read, url)) return;
        StoreAlbumPage& page = read.page;
        if (n == 1 && page.locked) {
            if (!host.message(ProtectedAlbumQuestion(r.strName), MessageKind::YesNo,
                              QCoreApplication::translate("StoreAlbumPhotos", "提示"))) {
                job.picList.leftLocked = true;
                return;
            }
            host.openLoginBrowserAndWait(url);
            ahead.clear(); // read while still locked
            // page refers to read.page, so it shows the new content after this assignment, and
            // leftLocked below is set from the second read.
            read = ReadStoreAlbumPage(req, url, referer);
            if (unreadable(read, url)) return;
            job.picList.leftLocked = page.locked;
        }
        // Taken after the login, since the first read may have been the locked page.
        if (n == 1) description = page.description;
        bool anyNew = false;
        for (const StoreItem& item : page.items) {
            if (seen.contains(item.id)) continue;
            seen.insert(item.id);
            anyNew = true;
            if (item.video) {
                const StoreVideo v =
                    videos ? StoreVideoOf(item.videoPath, item.videoFormats, scheme) : StoreVideo{};
                if (v.address.isEmpty()) {
                    ++state.skippedVideos;
                    continue;
                }
                ++state.fetchedVideos;
                // A video with a second copy goes in as one text, address and fallback parted by
                // CR LF.
                AddPicture(job,
                           v.fallback.isEmpty() ? v.address : v.address + QStringLiteral("\r\n") + v.fallback,
                           StoreNameText(item.alt, r.strName), headerLines, albumIndex, v.extension);
            } else {
                if (item.address.isEmpty()) continue;
                const QString address = large ? BigPictureAddress(item.address) : item.address;
                AddPicture(job, address, StoreNameText(item.alt, r.strName), headerLines, albumIndex,
                           StorePictureExtension(address));
            }
            if (!description.isEmpty()) { // once the album's folder is there
                WriteUnicodeTextFile(job.picList.albumFolder + U(u"相册描述.txt"), description);
                // Cleared after writing, so the file is written once, after the first item passed
                // to AddPicture; items skipped above do not get here.
                description.clear();
            }
            if (AlbumEnded(state)) return;
        }
        if (!anyNew) return; // past the last page the site repeats a page, or shows none
        if (job.picturesReady) job.picturesReady();
        // When no page count is announced, lastPage is 0 and the walk goes on until a page brings
        // nothing new.
        if (page.lastPage > 0 && n >= page.lastPage) return;
    }
}
