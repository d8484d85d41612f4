#include "download/StoreAlbumPictures.h"

#include "core/AlbumList.h"
#include "core/JobQuestions.h"
#include "download/AlbumCollector.h"
#include "download/DownloadContext.h"
#include "download/DownloadJob.h"
#include "download/StoreAlbumPage.h"
#include "download/StoreVideo.h"
#include "site/SitePages.h"
#include "site/StoreAddress.h"
#include "site/StoreHeaders.h"
#include "site/StoreMarkup.h"

#include <QCoreApplication>
#include <QSet>
#include <QUrl>

#include <chrono>

namespace {

// The item as a picture to fetch; false when there is none: a video left out (counted) or without a copy, an
// item that shows no picture.
bool PictureOfItem(DownloadContext& job, const StoreItem& item, const QString& scheme, Picture& picture) {
    if (item.video) {
        const StoreVideo v = job.options.has(DownloadOption::Videos)
                                 ? StoreVideoOf(item.videoPath, item.videoFormats, scheme)
                                 : StoreVideo{};
        if (v.address.isEmpty()) {
            ++job.videosSkipped;
            return false;
        }
        picture.video = true;
        picture.address = v.address;
        picture.fallback = v.fallback;
        picture.extension = v.extension;
        return true;
    }
    if (item.address.isEmpty()) return false;
    const bool big = job.options.has(DownloadOption::Large);
    picture.address = big ? BigPictureAddress(item.address) : item.address;
    if (!big) picture.bigCopy = BigPictureAddress(item.address);
    picture.extension = StorePictureExtension(picture.address);
    return true;
}

} // namespace

std::optional<QStringList> ReadStoreAlbumItemKeys(DownloadContext& job, const QString& albumAddress) {
    StoreAddress address;
    if (!ParseStoreAddress(albumAddress, address) || address.albumId.isEmpty()) return std::nullopt;
    const QString referer = address.albumUrl();
    FetchRequest req = SitePageRequest(job.stopFlag(), [&job](int seconds) { job.busyWait(seconds); });
    QStringList keys;
    QSet<QString> seen;
    for (int n = 1;; ++n) {
        StoreAlbumPageRead read = ReadStoreAlbumPage(req, address.albumPageUrl(n), referer);
        if (!read.fetched || read.removed || job.stopping() || read.page.locked) return std::nullopt;
        bool anyNew = false;
        for (const StoreItem& item : read.page.items)
            if (!seen.contains(item.id)) {
                seen.insert(item.id);
                keys.append(item.id);
                anyNew = true;
            }
        if (!anyNew || (read.page.lastPage > 0 && n >= read.page.lastPage)) return keys;
    }
}

void FetchStoreAlbumPictures(AlbumCollector& album, std::vector<StoreAlbumPageRead> ahead) {
    DownloadContext& job = album.job;
    const AlbumRecord& r = album.album;
    StoreAddress address;
    if (!ParseStoreAddress(r.address, address) || address.albumId.isEmpty()) return;
    const QString scheme = QUrl(address.origin).scheme(); // videos are asked for as the album page is
    const QString referer = address.albumUrl();
    // The site refuses a picture whose request does not name its album page.
    const QString headerLines = StorePictureHeaders(referer);

    FetchRequest req = SitePageRequest(job.stopFlag(), [&job](int seconds) { job.busyWait(seconds); });
    QSet<QString> seen;
    // True when the page brought nothing to collect: a failure of the album, unless a stop cut it. A removed
    // album is a failure of its own: asking again brings nothing, the job goes on.
    const auto unreadable = [&job, &album](StoreAlbumPageRead& read, const QString& url) {
        if (read.fetched && !read.removed) return false;
        if (!read.fetched && job.stopping()) return true;
        if (read.removed) { // counted apart, not as a failure: asking again brings nothing
            album.noteRemoved();
            return true;
        }
        album.notePageFailed(url, read.failure);
        return true;
    };
    int announced = 0; // the last page page 1 announces
    for (int n = 1;; ++n) {
        const QString url = address.albumPageUrl(n);
        StoreAlbumPageRead read = size_t(n) <= ahead.size() ? std::move(ahead[size_t(n - 1)])
                                                            : ReadStoreAlbumPage(req, url, referer);
        // A page before the end page 1 announced that shows no item is a busy site's.
        for (const int seconds : CUT_SHORT_PAUSES_S) {
            if (n == 1 || n > announced || !read.fetched || read.removed || !read.page.items.empty()) break;
            PauseUnlessStopped(req, std::chrono::seconds(seconds));
            if (job.stopping()) return;
            read = ReadStoreAlbumPage(req, url, referer);
        }
        if (unreadable(read, url)) return;
        StoreAlbumPage& page = read.page;
        if (n == 1 && page.locked) {
            if (!album.unlockAt(url)) return;
            ahead.clear(); // read while still locked
            read = ReadStoreAlbumPage(req, url, referer);
            if (unreadable(read, url)) return;
            album.noteLeftLocked(page.locked);
        }
        if (n == 1) {
            album.setDescription(page.description);
            announced = page.lastPage;
        }
        bool anyNew = false;
        for (const StoreItem& item : page.items) {
            if (seen.contains(item.id)) continue;
            seen.insert(item.id);
            anyNew = true;
            album.noteItem(item.id);
            Picture picture;
            picture.nameText = StoreNameText(item.alt, r.name);
            picture.photoKey = item.id;
            picture.headers = headerLines;
            if (!PictureOfItem(job, item, scheme, picture)) continue;
            album.add(std::move(picture));
            if (album.ended()) return;
        }
        if (!anyNew) {
            // A first page without items while the list showed some is a busy site's page, not an empty
            // album; so is a later one before the end page 1 announced.
            if (n == 1 && r.pictureCount > 0 && !album.pictures().leftLocked) album.notePageEmpty(url);
            if (n > 1 && n <= announced)
                album.notePageFailed(url,
                                     QStringLiteral("page %1 of %2 shows no item").arg(n).arg(announced));
            return; // past the last page the site repeats a page, or shows none
        }
        album.pageDone();
        if (page.lastPage > 0 && n >= page.lastPage) return;
    }
}
