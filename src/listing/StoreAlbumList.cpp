#include "listing/StoreAlbumList.h"

#include "base/Utf16.h"
#include "core/AlbumList.h"
#include "core/JobHost.h"
#include "core/JobState.h"
#include "listing/AddAndShowAlbum.h"
#include "listing/StoreListPage.h"
#include "site/SitePages.h"
#include "site/StoreAddress.h"
#include "site/StoreLock.h"
#include "site/StoreMarkup.h"
#include "text/CleanFileName.h"

#include <QSet>

namespace {

QString SingleAlbum(JobState& state, JobHost& host, FetchRequest& req, const StoreAddress& address,
                    QString* failure) {
    QString text, why;
    const bool fetched = FetchStorePage(req, address.albumPageUrl(1), address.albumUrl(), text, why);
    if (IsSuspendedStorePage(text)) return StoreSuspendedText();
    if (IsRemovedAlbumPage(text)) return AlbumRemovedText();
    if (!fetched) {
        if (failure) *failure = why;
        return {};
    }
    AlbumRecord r;
    r.strName = StoreAlbumTitle(text);
    r.strUrl = address.albumUrl();
    r.strText3 = address.albumId;
    r.nPicCount = -1; // the album page states no count
    if (r.strName.isEmpty()) r.strName = address.albumId;
    AddAndShowAlbum(state, host, r);
    return {};
}

enum class Unlocked { Open, StillLocked, FetchFailed };

// The store's first page shows its lock form: asks for the password until the page opens (page is then the
// open one) or none is given. A refused password is not kept.
Unlocked Unlock(JobState& state, JobHost& host, FetchRequest& req, const StoreAddress& address,
                const QString& url, StoreListPage& page, QString* failure) {
    QString error;
    for (;;) {
        QString password;
        if (!host.askPassword(U(u"此主页已加密，请输入密码"), error, password) ||
            state.m_nListState.load() == LIST_STOP) {
            DropStoreLockCookie(address);
            return Unlocked::StillLocked;
        }
        SetStoreLockCookie(address, password);
        QString text, why;
        if (!FetchStorePage(req, url, url, text, why)) {
            if (failure) *failure = why;
            return Unlocked::FetchFailed;
        }
        page = ParseStoreListPage(text, url);
        if (!page.locked) return Unlocked::Open;
        error = U(u"密码错误");
    }
}

QString ListPages(JobState& state, JobHost& host, FetchRequest& req, const StoreAddress& address,
                  QString* failure) {
    QSet<QString> seen;
    for (int n = 1;; ++n) {
        const QString url = address.listPageUrl(n);
        QString text, why;
        const bool fetched = FetchStorePage(req, url, url, text, why);
        if (n == 1 && IsSuspendedStorePage(text)) return StoreSuspendedText();
        if (!fetched) {
            if (failure) *failure = why;
            return {};
        }
        StoreListPage page = ParseStoreListPage(text, url);
        if (n == 1 && page.locked) {
            const Unlocked unlocked = Unlock(state, host, req, address, url, page, failure);
            if (unlocked == Unlocked::StillLocked) return StoreLockedText();
            if (unlocked == Unlocked::FetchFailed) return {};
        }
        if (page.albums.empty()) return {};
        bool anyNew = false;
        for (const AlbumRecord& r : page.albums) {
            if (seen.contains(r.strText3)) continue; // a page the site repeated past the last
            seen.insert(r.strText3);
            anyNew = true;
            AddAndShowAlbum(state, host, r);
            if (state.m_nListState.load() == LIST_STOP) return {};
        }
        if (!anyNew || !page.paginated || (page.lastPage > 0 && n >= page.lastPage)) return {};
    }
}

} // namespace

QString StoreLockedText() {
    return U(u"此主页已加密");
}

QString StoreSuspendedText() {
    return U(u"店铺暂停访问");
}

QString AlbumRemovedText() {
    return U(u"相册已不存在");
}

QString ParseStoreAlbumList(JobState& state, JobHost& host, const StoreAddress& address, QString* failure) {
    QString owner = address.store;
    CleanFileName(owner, true);
    state.setOwnerDir(FitNameBytes(owner, QString()));
    FetchRequest req = SitePageRequest(&state.stopListFlag,
                                       [&host](int seconds) { host.setDetailText(BusyWaitText(seconds)); });
    return address.albumId.isEmpty() ? ListPages(state, host, req, address, failure)
                                     : SingleAlbum(state, host, req, address, failure);
}
