/*
 * Walks an album's pages from 1 upwards, passing each new picture to AddPicture, until a page
 * brings no id that was not seen before. The shared CoreState supplies the album list and
 * settings, takes the counts and failures, and carries the state and stop flag that end the walk
 * early.
 */
#include "download/TodayAlbumPhotos.h"

#include "core/CoreState.h"
#include "core/JobHost.h"
#include "download/Naming.h"
#include "download/TodayAlbumPage.h"
#include "listing/AlbumList.h"
#include "listing/TodayAddress.h"
#include "listing/TodayPages.h"

#include <QSet>

namespace {

// Asked after every picture handed on, since the state can change while the walk is under way.
bool AlbumEnded(const CoreState& state) {
    const uint8_t s = state.m_nDownState.load();
    return s == DOWN_STOP || s == DOWN_ALBUM_DONE;
}

} // namespace

void ParseTodayAlbumPhotos(CoreState& state, JobHost& host, int albumIndex) {
    const ST_PERLISTRECORD r = AlbumAt(state.m_pAlbumList, albumIndex);
    TodayAddress album;
    if (!ParseTodayAddress(r.strUrl, album) || album.albumId.isEmpty()) return;
    const bool large = state.settings.snapshot().saveSet[state.m_nListType.load()].wFlags & SSF_YUPOO_LARGE;
    const QString referer = album.albumUrl();
    // The site refuses a picture whose request does not name its album page.
    const QString headerLine = QStringLiteral("Referer: %1").arg(referer);
    state.setPhotoBase(album.origin + u'/');

    ST_URLREQUEST req = SitePageRequest(&state.stopDownFlag, host);
    // Kept across all pages: it drops duplicates and also shows when the pages have run out.
    QSet<QString> seen;
    for (int n = 1;; ++n) {
        const QString url = album.albumPageUrl(n);
        QString text, failure;
        if (!FetchTodayPage(req, url, referer, text, failure)) {
            // Pictures from earlier pages stay; pageFailed records that the album was not read to
            // its end.
            state.noteFailedPicture(url + QStringLiteral(" (") + failure + u')');
            state.picList.pageFailed = true;
            return;
        }
        TodayAlbumPage page = ParseTodayAlbumPage(text, url);
        // Only page 1 is tested, so the password question comes at most once for an album.
        if (n == 1 && page.locked) {
            if (!host.message(QString::fromUtf16(u"加密相册,是否输入密码"), MessageKind::YesNo,
                              QString::fromUtf16(u"提示")))
                return;
            host.openLoginBrowserAndWait(url);
            if (!FetchTodayPage(req, url, referer, text, failure)) return;
            page = ParseTodayAlbumPage(text, url);
        }
        bool anyNew = false;
        for (const TodayItem& item : page.items) {
            if (seen.contains(item.id)) continue;
            seen.insert(item.id);
            // Set before videos and items without an address are skipped: a page holding nothing
            // but videos must still count as new, or the walk would end before later pages with
            // pictures.
            anyNew = true;
            if (item.video) {
                ++state.skippedVideos;
                continue;
            }
            // The id is already in seen, so this item is passed over on later pages too.
            if (item.address.isEmpty()) continue;
            const QString address = large ? BigPictureAddress(item.address) : item.address;
            AddPicture(state, host, address, TodayNameText(item.alt, r.strName), headerLine, albumIndex);
            if (AlbumEnded(state)) return;
        }
        if (!anyNew) return; // past the last page the site repeats a page, or shows none
        // Called once for each page that brought something new, after all its pictures are added.
        if (state.picturesReady) state.picturesReady();
    }
}
