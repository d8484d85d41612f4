#include "download/ClassicAlbumPictures.h"

#include "base/Utf16.h"
#include "core/AlbumList.h"
#include "core/JobQuestions.h"
#include "download/AlbumCollector.h"
#include "download/ClassicPhotoPage.h"
#include "download/DownloadContext.h"
#include "download/DownloadJob.h"
#include "net/HttpFetch.h"
#include "net/ResponseText.h"
#include "site/SitePages.h"
#include "text/TextScan.h"

#include <QCoreApplication>

namespace {

constexpr unsigned kPageText = TEXT_INFLATE | TEXT_UTF8;

QString RefererHeaders(const QString& url) {
    return QStringLiteral("Accept-Encoding: gzip, deflate\r\nReferer: %1").arg(url);
}

// text: the page, or why it could not be read ("host: cause").
bool Fetch(FetchRequest& req, QString& text) {
    const FetchResult resp = FetchUrl(req);
    if (resp.ok()) text = ResponseToText(resp, kPageText);
    if (!text.isEmpty()) return true;
    text = DescribeFailure(req.url, resp);
    return false;
}

// The photo's picture: its large size, or the one its original page offers (the small one when the page could
// not be read). False when the site refuses the original to a visitor who is not logged in.
bool PictureAddress(const ClassicPhoto& photo, bool large, OriginalResolver* originals, size_t entry,
                    QString& address) {
    if (large) {
        address = photo.small;
        address.replace(QStringLiteral("/small."), QStringLiteral("/big."));
        return true;
    }
    QString original;
    if (!originals || !originals->take(entry, original)) {
        address = photo.small;
        return true;
    }
    if (original.contains(U(u"无法查看该照片的原图"))) return false;
    address = OriginalPictureAddress(original, photo.small);
    return true;
}

} // namespace

QString ClassicDetailPageAddress(const QString& albumUrl, int page) {
    return QStringLiteral("%1page%2/?style=detail").arg(albumUrl).arg(page);
}

ClassicPageReadAhead::Fetch ClassicPageFetch(DownloadContext& job) {
    return [&job](const QString& url, const std::atomic<uint8_t>* abort, QString& text) {
        FetchRequest page = SitePageRequest(abort, [&job](int seconds) { job.busyWait(seconds); });
        page.url = url;
        page.headers = RefererHeaders(url);
        return Fetch(page, text);
    };
}

void FetchClassicAlbumPictures(AlbumCollector& album, ClassicPageReadAhead& pages,
                               OriginalResolver* originals) {
    DownloadContext& job = album.job;
    const AlbumRecord& r = album.album;
    const bool large = job.options.has(DownloadOption::Large);
    if (large) originals = nullptr;
    QString photoBase = r.address;
    CutAtMarker(photoBase, QStringLiteral("albums/"));
    const QString headerLine = QStringLiteral("Referer: %1").arg(r.address);

    // A stop does not wait for the tries and pauses of a page.
    FetchRequest req = SitePageRequest(job.stopFlag(), [&job](int seconds) { job.busyWait(seconds); });

    // Original pages are read by the workers of the thread setting while the pictures keep their order.
    size_t groupStart = 0;
    const size_t workers = static_cast<size_t>(std::max(1, job.options.limits.threads));

    for (int n = 1;; ++n) {
        req.url = ClassicDetailPageAddress(r.address, n);
        req.headers = RefererHeaders(req.url);
        QString text;
        if (!pages.take(req.url, text)) {
            album.notePageFailed(req.url, text);
            return;
        }
        ClassicPhotoPage page = ParseClassicPhotoPage(text, n == 1);
        if (n == 1 && (r.flags & ALBUM_ENCRYPTED) && page.passwordForm) {
            if (!album.unlockAt(req.url)) return;
            // Used as it comes, even if it still asks for the password.
            if (!Fetch(req, text)) {
                album.notePageFailed(req.url, text);
                return;
            }
            page = ParseClassicPhotoPage(text, true);
            album.noteLeftLocked(page.passwordForm && !page.hasPhotos);
        }
        if (n == 1) album.setDescription(page.description);
        if (!page.hasPhotos) {
            // A first page without photos while the list showed some is a busy site's page, not an empty
            // album.
            if (n == 1 && r.pictureCount > 0 && !album.pictures().leftLocked) album.notePageEmpty(req.url);
            return; // the page after the last
        }
        pages.start(ClassicDetailPageAddress(r.address, n + 1));
        for (size_t i = 0; i < page.photos.size(); ++i) {
            const ClassicPhoto& photo = page.photos[i];
            album.noteItem();
            // The original pages go out one group of W at a time: a notice or a known picture never has more
            // requests behind it than the rest of its group.
            if (originals && i % workers == 0) {
                groupStart = originals->add(OriginalPageAddress(photoBase, photo.id));
                for (size_t j = i + 1; j < std::min(i + workers, page.photos.size()); ++j)
                    originals->add(OriginalPageAddress(photoBase, page.photos[j].id));
            }
            Picture picture;
            picture.nameText = photo.nameText.isEmpty() ? r.name : photo.nameText;
            picture.photoKey = photo.id;
            picture.headers = headerLine;
            if (!PictureAddress(photo, large, originals, groupStart + i % workers, picture.address)) {
                job.events.notice(QCoreApplication::translate(
                    "ClassicAlbumPhotos", "请先在登录菜单里登录你的又拍帐号，登录时勾上下次自动登录"));
                return;
            }
            if (!picture.address.isEmpty()) album.add(std::move(picture));
            if (album.ended()) return;
            const bool groupEnd = (i + 1) % workers == 0 || i + 1 == page.photos.size();
            if (originals ? groupEnd : i + 1 == page.photos.size()) album.pageDone();
        }
    }
}
