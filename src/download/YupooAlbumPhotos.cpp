/*
 * Reads an album's detail pages in turn until one has no photos, and passes a picture address for
 * each photo to AddPicture. With the large setting the address is derived from the small one;
 * otherwise each photo costs one more request, for the page of its original. One request object
 * serves both kinds of page, so address and headers are set anew before each fetch. The album
 * description is saved beside the pictures.
 */
#include "download/YupooAlbumPhotos.h"

#include "core/AtomicFile.h"
#include "core/CoreState.h"
#include "core/JobHost.h"
#include "download/Naming.h"
#include "download/PhotoPage.h"
#include "listing/AlbumList.h"
#include "listing/TodayPages.h"
#include "net/URLSource2.h"
#include "text/StringCtrl.h"

namespace {

constexpr unsigned kPageText = TEXT_INFLATE | TEXT_UTF8;

QString U(const char16_t* s) {
    return QString::fromUtf16(s);
}

QString RefererHeaders(const QString& url) {
    return QStringLiteral("Accept-Encoding: gzip, deflate\r\nReferer: %1").arg(url);
}

// An answer with no text counts as a failure, so callers never parse an empty page.
bool Fetch(ST_URLREQUEST& req, ST_URLRESPONSE& resp, QString& text) {
    if (!FetchUrl(req, resp, 0)) return false;
    text = ResponseToText(resp, kPageText);
    return !text.isEmpty();
}

// DOWN_ALBUM_DONE ends just this album's walk, DOWN_STOP comes from a stop; both are treated alike
// here.
bool AlbumEnded(const CoreState& state) {
    const uint8_t s = state.m_nDownState.load();
    return s == DOWN_STOP || s == DOWN_ALBUM_DONE;
}

} // namespace

void WriteUnicodeTextFile(const QString& path, const QString& text) {
    // The length is given in bytes, two for each UTF-16 unit: "A" becomes FF FE 41 00, and a
    // character outside the basic plane takes four bytes.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    WriteFileAtomically(path.isEmpty() ? QStringLiteral("1.txt") : path, bytes, 0666, true);
}

void ParseYupooAlbumPhotos(CoreState& state, JobHost& host, int albumIndex) {
    const ST_PERLISTRECORD r = AlbumAt(state.m_pAlbumList, albumIndex);
    const bool large = state.settings.snapshot().saveSet[state.m_nListType.load()].wFlags & SSF_YUPOO_LARGE;
    QString photoBase = r.strUrl;
    CutAtMarker(photoBase, QStringLiteral("albums/"));
    state.setPhotoBase(photoBase);
    // Pictures name the album address as their referer, while the page requests below name their
    // own address.
    const QString headerLine = QStringLiteral("Referer: %1").arg(r.strUrl);

    ST_URLREQUEST req(QString(), QString(), 20000);
    req.headers = QStringLiteral("Accept-Encoding: gzip, deflate");
    req.minBodyLength = 100;
    req.attempts = 4;
    req.retryPauseSec = 4;
    req.connectTimeoutMs = 15000;
    req.totalTimeoutMs = PAGE_TIME_LIMIT_MS;
    req.abortFlag = &state.stopDownFlag; // a stop does not wait for the tries and pauses of a page
    ShowBusyWaits(req, host);
    ST_URLRESPONSE resp;
    QString description;

    for (int n = 1;; ++n) {
        // The album address must end in a slash: ".../albums/7/" gives
        // ".../albums/7/page2/?style=detail" for page 2.
        req.url = QStringLiteral("%1page%2/?style=detail").arg(r.strUrl).arg(n);
        req.headers = RefererHeaders(req.url);
        QString text;
        if (!Fetch(req, resp, text)) return;
        PhotoPage page = ParsePhotoPage(text, n == 1);
        // Both the list's flag and the form on the page are needed, so an album that opens without
        // asking raises no question.
        if (n == 1 && (r.nFlags & ALBUM_ENCRYPTED) && page.passwordForm) {
            if (!host.message(U(u"加密相册,是否输入密码"), MessageKind::YesNo, U(u"提示"))) return;
            host.openLoginBrowserAndWait(req.url);
            if (!Fetch(req, resp, text)) return; // used as it comes, even if it still asks for the password
            page = ParsePhotoPage(text, true);
        }
        // Taken after the login step, so that an unlocked album gives the description of its real
        // first page.
        if (n == 1) description = page.description;
        if (!page.hasPhotos) return; // the page after the last
        for (const PhotoEntry& photo : page.photos) {
            const QString nameText = photo.nameText.isEmpty() ? r.strName : photo.nameText;
            QString address;
            if (large) {
                address = photo.small;
                // "/1/small.jpg" becomes "/1/big.jpg" with no request; an address without
                // "/small." stays as it is.
                address.replace(QStringLiteral("/small."), QStringLiteral("/big."));
            } else {
                req.url = OriginalPageAddress(photoBase, photo.id);
                req.headers = RefererHeaders(req.url);
                QString original;
                if (!Fetch(req, resp, original)) {
                    // Without the original's page the small picture is taken, so the photo is not
                    // lost.
                    address = photo.small;
                } else if (original.contains(U(u"无法查看该照片的原图"))) {
                    // A refused original ends the whole album instead of falling back to the small
                    // picture as above.
                    host.message(U(u"请先在登录菜单里登录你的又拍帐号,登录时勾上下次自动登录"));
                    return;
                } else {
                    address = OriginalPictureAddress(original, photo.small);
                }
            }
            if (!address.isEmpty()) {
                AddPicture(state, host, address, nameText, headerLine, albumIndex);
                // Written once, with the first picture of page 1 that has an address; clearing the
                // text prevents a second write. An album with no such picture gets no description
                // file.
                if (n == 1 && !description.isEmpty()) {
                    WriteUnicodeTextFile(state.picList.albumFolder + U(u"相册描述.txt"), description);
                    description.clear();
                }
            }
            // Stands after the description is written, so an album that ends with its first
            // picture still has its text.
            if (AlbumEnded(state)) return;
        }
    }
}
