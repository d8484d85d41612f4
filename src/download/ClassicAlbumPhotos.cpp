#include "download/ClassicAlbumPhotos.h"

#include "base/AtomicFile.h"
#include "base/Utf16.h"
#include "core/AlbumList.h"
#include "core/JobHost.h"
#include "core/JobState.h"
#include "download/ClassicPhotoPage.h"
#include "download/DownloadJob.h"
#include "download/DownloadJobState.h"
#include "download/Naming.h"
#include "download/OriginalResolver.h"
#include "net/HttpFetch.h"
#include "net/ResponseText.h"
#include "site/SitePages.h"
#include "text/TextScan.h"

#include <QCoreApplication>

#include <memory>

namespace {

constexpr unsigned kPageText = TEXT_INFLATE | TEXT_UTF8;

QString RefererHeaders(const QString& url) {
    return QStringLiteral("Accept-Encoding: gzip, deflate\r\nReferer: %1").arg(url);
}

// text: the page, or why it could not be read ("host: cause").
bool Fetch(FetchRequest& req, FetchResponse& resp, QString& text) {
    if (FetchUrl(req, resp, 0)) text = ResponseToText(resp, kPageText);
    if (!text.isEmpty()) return true;
    text = DescribeFailure(req.url, resp);
    return false;
}

// A page of the album that could not be read: pictures are missing, so the album is not complete and gets
// no history. A stop is no failure.
void NotePageFailed(DownloadJobState& job, const QString& url, const QString& cause) {
    if (job.state.stopDownFlag.load()) return;
    job.state.noteFailedPicture(url + QStringLiteral(" (") + cause + u')');
    job.picList.pageFailed = true;
}

bool AlbumEnded(const JobState& state) {
    const uint8_t s = state.m_nDownState.load();
    return s == DOWN_STOP || s == DOWN_ALBUM_DONE;
}

} // namespace

void WriteUnicodeTextFile(const QString& path, const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    WriteFileAtomically(path.isEmpty() ? QStringLiteral("1.txt") : path, bytes, 0666, true);
}

QString ClassicDetailPageAddress(const QString& albumUrl, int page) {
    return QStringLiteral("%1page%2/?style=detail").arg(albumUrl).arg(page);
}

OriginalResolver::Fetch ClassicPageFetch(JobHost& host) {
    return [&host](const QString& url, const std::atomic<uint8_t>* abort, QString& text) {
        FetchRequest page =
            SitePageRequest(abort, [&host](int seconds) { host.setDetailText(BusyWaitText(seconds)); });
        page.url = url;
        page.headers = RefererHeaders(url);
        FetchResponse got;
        return Fetch(page, got, text);
    };
}

PagePrefetch::Fetch ClassicDetailPageFetch(DownloadJobState& job) {
    return [&job, fetch = ClassicPageFetch(job.host)](const QString& url, QString& text) {
        return fetch(url, &job.state.stopDownFlag, text);
    };
}

void ParseClassicAlbumPhotos(DownloadJobState& job, int albumIndex, PagePrefetch* prefetch,
                             OriginalResolver* originals) {
    JobState& state = job.state;
    JobHost& host = job.host;
    const AlbumRecord r = AlbumAt(state.m_pAlbumList, albumIndex);
    const bool large = state.settings.snapshot().saveSet[state.m_nListType.load()].wFlags & SSF_YUPOO_LARGE;
    QString photoBase = r.strUrl;
    CutAtMarker(photoBase, QStringLiteral("albums/"));
    state.setPhotoBase(photoBase);
    const QString headerLine = QStringLiteral("Referer: %1").arg(r.strUrl);

    // A stop does not wait for the tries and pauses of a page.
    FetchRequest req = SitePageRequest(&state.stopDownFlag,
                                       [&host](int seconds) { host.setDetailText(BusyWaitText(seconds)); });
    req.headers = QStringLiteral("Accept-Encoding: gzip, deflate");
    FetchResponse resp;
    QString description;

    // Original pages are read by the workers of the thread setting while the pictures keep their order.
    // The job's resolver is made from the settings at its start; the option may have changed since.
    std::unique_ptr<OriginalResolver> own;
    if (large) {
        originals = nullptr;
    } else if (!originals) {
        own = std::make_unique<OriginalResolver>(job.poolCopies.threads, &state.stopDownFlag,
                                                 ClassicPageFetch(host));
        originals = own.get();
    }
    size_t groupStart = 0;
    const size_t workers = std::max<size_t>(1, job.poolCopies.threads);

    for (int n = 1;; ++n) {
        req.url = ClassicDetailPageAddress(r.strUrl, n);
        req.headers = RefererHeaders(req.url);
        QString text;
        if (!(prefetch ? prefetch->take(req.url, text) : Fetch(req, resp, text))) {
            NotePageFailed(job, req.url, text);
            return;
        }
        ClassicPhotoPage page = ParseClassicPhotoPage(text, n == 1);
        if (n == 1 && (r.nFlags & ALBUM_ENCRYPTED) && page.passwordForm) {
            if (!host.message(ProtectedAlbumQuestion(r.strName), MessageKind::YesNo,
                              QCoreApplication::translate("ClassicAlbumPhotos", "提示"))) {
                job.picList.leftLocked = true;
                return;
            }
            host.openLoginBrowserAndWait(req.url);
            // Used as it comes, even if it still asks for the password.
            if (!Fetch(req, resp, text)) {
                NotePageFailed(job, req.url, text);
                return;
            }
            page = ParseClassicPhotoPage(text, true);
            job.picList.leftLocked = page.passwordForm && !page.hasPhotos;
        }
        if (n == 1) description = page.description;
        if (!page.hasPhotos) return; // the page after the last
        if (prefetch) prefetch->start(ClassicDetailPageAddress(r.strUrl, n + 1));
        for (size_t i = 0; i < page.photos.size(); ++i) {
            const ClassicPhoto& photo = page.photos[i];
            // The original pages go out one group of W at a time: a notice or a known picture never has more
            // requests behind it than the rest of its group.
            if (originals && i % workers == 0) {
                groupStart = originals->add(OriginalPageAddress(photoBase, photo.id));
                for (size_t j = i + 1; j < std::min(i + workers, page.photos.size()); ++j)
                    originals->add(OriginalPageAddress(photoBase, page.photos[j].id));
            }
            const QString nameText = photo.nameText.isEmpty() ? r.strName : photo.nameText;
            QString address;
            if (large) {
                address = photo.small;
                address.replace(QStringLiteral("/small."), QStringLiteral("/big."));
            } else {
                QString original;
                if (!originals->take(groupStart + i % workers, original)) {
                    address = photo.small;
                } else if (original.contains(U(u"无法查看该照片的原图"))) {
                    host.message(QCoreApplication::translate(
                        "ClassicAlbumPhotos", "请先在登录菜单里登录你的又拍帐号,登录时勾上下次自动登录"));
                    return;
                } else {
                    address = OriginalPictureAddress(original, photo.small);
                }
            }
            if (!address.isEmpty()) {
                AddPicture(job, address, nameText, headerLine, albumIndex);
                if (n == 1 && !description.isEmpty()) {
                    WriteUnicodeTextFile(job.picList.albumFolder + U(u"相册描述.txt"), description);
                    description.clear();
                }
            }
            if (AlbumEnded(state)) return;
            const bool groupEnd = (i + 1) % workers == 0 || i + 1 == page.photos.size();
            if ((originals ? groupEnd : i + 1 == page.photos.size()) && job.picturesReady)
                job.picturesReady();
        }
    }
}
