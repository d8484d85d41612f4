/*
 * Lists a store's albums, or the single album its address names, into the shared CoreState. The
 * owner folder is set first, then one request object serves the pages, which are read strictly in
 * turn. Albums go through AddAndShowAlbum as they are found, so those already added stay when a
 * later page fails or the user stops.
 */
#include "listing/TodayAlbumList.h"

#include "core/CoreState.h"
#include "core/JobHost.h"
#include "listing/AlbumList.h"
#include "listing/TodayAddress.h"
#include "listing/TodayListPage.h"
#include "listing/TodayPages.h"
#include "listing/YupooAlbumList.h"
#include "text/CleanFileName.h"

#include <QSet>

namespace {

void SingleAlbum(CoreState& state, JobHost& host, ST_URLREQUEST& req, const TodayAddress& address,
                 QString* failure) {
    QString text, why;
    if (!FetchTodayPage(req, address.albumPageUrl(1), address.albumUrl(), text, why)) {
        if (failure) *failure = why;
        return;
    }
    ST_PERLISTRECORD r;
    r.strName = TodayAlbumTitle(text);
    r.strUrl = address.albumUrl();
    r.strText3 = address.albumId;
    r.nPicCount = -1; // the album page states no count
    if (r.strName.isEmpty()) r.strName = address.albumId;
    AddAndShowAlbum(state, host, r);
}

void ListPages(CoreState& state, JobHost& host, ST_URLREQUEST& req, const TodayAddress& address,
               QString* failure) {
    QSet<QString> seen;
    for (int n = 1;; ++n) {
        const QString url = address.listPageUrl(n);
        QString text, why;
        if (!FetchTodayPage(req, url, url, text, why)) {
            if (failure) *failure = why;
            return;
        }
        const TodayListPage page = ParseTodayListPage(text, url);
        // A page without albums ends the listing normally, so failure stays untouched.
        if (page.albums.empty()) return;
        bool anyNew = false;
        for (const ST_PERLISTRECORD& r : page.albums) {
            if (seen.contains(r.strText3)) continue; // a page the site repeated past the last
            seen.insert(r.strText3);
            anyNew = true;
            AddAndShowAlbum(state, host, r);
            if (state.m_nListState.load() == LIST_STOP) return;
        }
        // With lastPage 3 the loop ends after page 3. With lastPage 0 on a paginated page it goes
        // on until a page is empty or repeats only albums already in seen.
        if (!anyNew || !page.paginated || (page.lastPage > 0 && n >= page.lastPage)) return;
    }
}

} // namespace

void ParseTodayAlbumList(CoreState& state, JobHost& host, const TodayAddress& address, QString* failure) {
    QString owner = address.store;
    CleanFileName(owner, true);
    state.setOwnerDir(FitNameBytes(owner, QString()));
    ST_URLREQUEST req = SitePageRequest(&state.stopListFlag, host);
    if (address.albumId.isEmpty())
        ListPages(state, host, req, address, failure);
    else
        SingleAlbum(state, host, req, address, failure);
}
