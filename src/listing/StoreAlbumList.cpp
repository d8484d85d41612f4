#include "listing/StoreAlbumList.h"

#include "core/AlbumList.h"
#include "core/JobHost.h"
#include "core/JobState.h"
#include "listing/AddAndShowAlbum.h"
#include "listing/StoreListPage.h"
#include "site/SitePages.h"
#include "site/StoreAddress.h"
#include "site/StoreMarkup.h"
#include "text/CleanFileName.h"

#include <QSet>

namespace {

void SingleAlbum(JobState& state, JobHost& host, FetchRequest& req, const StoreAddress& address,
                 QString* failure) {
    QString text, why;
    if (!FetchStorePage(req, address.albumPageUrl(1), address.albumUrl(), text, why)) {
        if (failure) *failure = why;
        return;
    }
    AlbumRecord r;
    r.strName = StoreAlbumTitle(text);
    r.strUrl = address.albumUrl();
    r.strText3 = address.albumId;
    r.nPicCount = -1; // the album page states no count
    if (r.strName.isEmpty()) r.strName = address.albumId;
    AddAndShowAlbum(state, host, r);
}

void ListPages(JobState& state, JobHost& host, FetchRequest& req, const StoreAddress& address,
               QString* failure) {
    QSet<QString> seen;
    for (int n = 1;; ++n) {
        const QString url = address.listPageUrl(n);
        QString text, why;
        if (!FetchStorePage(req, url, url, text, why)) {
            if (failure) *failure = why;
            return;
        }
        const StoreListPage page = ParseStoreListPage(text, url);
        if (page.albums.empty()) return;
        bool anyNew = false;
        for (const AlbumRecord& r : page.albums) {
            if (seen.contains(r.strText3)) continue; // a page the site repeated past the last
            seen.insert(r.strText3);
            anyNew = true;
            AddAndShowAlbum(state, host, r);
            if (state.m_nListState.load() == LIST_STOP) return;
        }
        if (!anyNew || !page.paginated || (page.lastPage > 0 && n >= page.lastPage)) return;
    }
}

} // namespace

void ParseStoreAlbumList(JobState& state, JobHost& host, const StoreAddress& address, QString* failure) {
    QString owner = address.store;
    CleanFileName(owner, true);
    state.setOwnerDir(FitNameBytes(owner, QString()));
    FetchRequest req = SitePageRequest(&state.stopListFlag,
                                       [&host](int seconds) { host.setDetailText(BusyWaitText(seconds)); });
    if (address.albumId.isEmpty())
        ListPages(state, host, req, address, failure);
    else
        SingleAlbum(state, host, req, address, failure);
}
