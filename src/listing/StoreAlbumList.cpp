#include "listing/StoreAlbumList.h"

#include "base/ReadAhead.h"
#include "core/AlbumList.h"
#include "core/JobQuestions.h"
#include "listing/ListingRun.h"
#include "listing/StoreListPage.h"
#include "site/SitePages.h"
#include "site/StoreAddress.h"
#include "site/StoreLock.h"
#include "site/StoreMarkup.h"

#include <QCoreApplication>
#include <QSet>
#include <QUrl>

#include <chrono>
#include <optional>
#include <vector>

namespace {

// List pages of a store in flight at once, once the first page told how many there are.
constexpr int kListPagesAtOnce = 6;

QString SingleAlbum(ListingRun& run, FetchRequest& req, const StoreAddress& address, QString* failure) {
    QString text, why;
    const bool fetched = FetchStorePage(req, address.albumPageUrl(1), address.albumUrl(), text, why);
    if (IsSuspendedStorePage(text)) return StoreSuspendedText();
    if (IsRemovedAlbumPage(text)) return AlbumRemovedText();
    if (!fetched) {
        if (failure) *failure = why;
        return {};
    }
    AlbumRecord r;
    r.name = StoreAlbumTitle(text);
    r.address = address.albumUrl();
    r.albumId = address.albumId;
    r.pictureCount = -1; // the album page states no count
    if (r.name.isEmpty()) r.name = StoreAlbumDocumentTitle(text);
    if (r.name.isEmpty()) r.name = address.albumId;
    run.add(r);
    return {};
}

enum class Unlocked { Open, StillLocked, FetchFailed };

// The store's first page shows its lock form: asks for the password until the page opens (page is then the
// open one) or none is given. A password is sent to this store only, and kept only once the store accepted
// it: a refused one, or one whose check failed or was stopped, is not kept (nor is a kept one the store
// refuses).
Unlocked Unlock(ListingRun& run, FetchRequest& req, const StoreAddress& address, const QString& url,
                StoreListPage& page, QString* failure) {
    QString error;
    for (;;) {
        QString password;
        if (!run.questions.askPassword(
                address.store, QCoreApplication::translate("StoreAlbumList", "此主页已加密，请输入密码"),
                error, password) ||
            run.stopped()) {
            DropStoreLockCookie(address);
            return Unlocked::StillLocked;
        }
        FetchRequest check = req;
        check.requestCookies = {StoreLockCookie(address, password)};
        QString text, why;
        if (!FetchStorePage(check, url, url, text, why)) {
            if (failure) *failure = why;
            return Unlocked::FetchFailed;
        }
        page = ParseStoreListPage(text, url);
        if (!page.locked) {
            SetStoreLockCookie(address, password);
            return Unlocked::Open;
        }
        error = QCoreApplication::translate("StoreAlbumList", "密码错误");
    }
}

// A list page read and parsed, on whichever thread read it.
struct ReadPage {
    bool fetched = false;
    bool missing = false; // the store has no such page (404, 410)
    bool suspended = false;
    QString failure;
    StoreListPage page;
};

ReadPage ReadListPage(FetchRequest& req, const QString& url) {
    ReadPage read;
    QString text;
    long status = 0;
    read.fetched = FetchStorePage(req, url, url, text, read.failure, &status);
    read.missing = status == 404 || status == 410;
    read.suspended = IsSuspendedStorePage(text);
    if (read.fetched) read.page = ParseStoreListPage(text, url);
    return read;
}

// A page at or before the last one the store announced that brought no album: the store has more, so a
// missing or empty answer is a busy site's, not the end.
bool CutShort(const ReadPage& read, int n, int last) {
    return n <= last && (read.missing || (read.fetched && read.page.albums.empty()));
}

ReadPage ReadAgainIfCutShort(ListingRun& run, FetchRequest& req, const QString& url, int n, int last,
                             ReadPage read) {
    for (const int seconds : CUT_SHORT_PAUSES_S) {
        if (!CutShort(read, n, last) || run.stopped()) break;
        PauseUnlessStopped(req, std::chrono::seconds(seconds));
        if (run.stopped()) break;
        read = ReadListPage(req, url);
    }
    if (CutShort(read, n, last) && read.fetched) {
        read.fetched = false;
        read.failure = QUrl(url).host() + QStringLiteral(": page %1 of %2 shows no album").arg(n).arg(last);
    }
    return read;
}

// Adds a page's new albums; false when the listing ends with this page (no cards, nothing new, the last page
// it announces, or a stop).
bool TakePage(ListingRun& run, const StoreListPage& page, int n, QSet<QString>& seen) {
    if (page.albums.empty()) return false;
    bool anyNew = false;
    for (const AlbumRecord& r : page.albums) {
        if (seen.contains(r.albumId)) continue; // a page the site repeated past the last
        seen.insert(r.albumId);
        anyNew = true;
        run.add(r);
        if (run.stopped()) return false;
    }
    run.pageRead(n, page.lastPage);
    return anyNew && page.paginated && !(page.lastPage > 0 && n >= page.lastPage);
}

QString ListPages(ListingRun& run, FetchRequest& req, const StoreAddress& address, QString* failure) {
    QSet<QString> seen;
    const QString first = address.listPageUrl(1);
    ReadPage read = ReadListPage(req, first);
    if (read.suspended) return StoreSuspendedText();
    if (!read.fetched) {
        if (failure) *failure = read.failure;
        return {};
    }
    if (read.page.locked) {
        const Unlocked unlocked = Unlock(run, req, address, first, read.page, failure);
        if (unlocked == Unlocked::StillLocked) return StoreLockedText();
        if (unlocked == Unlocked::FetchFailed) return {};
    }
    if (!TakePage(run, read.page, 1, seen)) return {};
    const int last = read.page.lastPage;

    // The number of pages is known: the next ones are read several at a time (and parsed where they are
    // read), and taken in page order, so rows come as they would one page after another. Only a few pages are
    // ever asked for ahead of the one taken, whatever number the page announces: a store that announces more
    // than it has costs no more than a true count, and its listing ends at the first page past its end.
    ReadAhead<ReadPage> ahead(kListPagesAtOnce, run.stop.flag());
    int added = 1; // the last page handed to the read-ahead
    std::vector<size_t> tickets;
    const auto addUpTo = [&](int end) {
        for (; added < std::min(end, last); ++added) {
            tickets.push_back(ahead.add(
                [req, url = address.listPageUrl(added + 1)](const std::atomic<uint8_t>* abort) mutable {
                    req.abortFlag = abort;
                    return ReadListPage(req, url);
                }));
        }
    };
    for (int n = 2;; ++n) {
        if (const QString bound = run.boundReached(address.listPageUrl(n), n); !bound.isEmpty()) {
            if (failure) *failure = bound;
            return {};
        }
        if (n <= last) {
            addUpTo(n + 2 * kListPagesAtOnce - 1);
            std::optional<ReadPage> got = ahead.take(tickets[size_t(n - 2)]);
            if (!got) return {}; // a stop
            read = std::move(*got);
        } else {
            read = ReadListPage(req, address.listPageUrl(n));
        }
        read = ReadAgainIfCutShort(run, req, address.listPageUrl(n), n, last, std::move(read));
        if (run.stopped()) return {};
        // Past the end the store announced (or without one), a page it does not have ends the listing.
        if (!read.fetched && read.missing && n > last) return {};
        if (!read.fetched) {
            if (failure) *failure = read.failure;
            return {};
        }
        if (!TakePage(run, read.page, n, seen)) return {};
    }
}

} // namespace

QString StoreLockedText() {
    return QCoreApplication::translate("StoreAlbumList", "此主页已加密");
}

QString StoreSuspendedText() {
    return QCoreApplication::translate("StoreAlbumList", "店铺暂停访问");
}

QString FetchStoreAlbumList(ListingRun& run, const StoreAddress& address, QString* failure) {
    run.setOwner(StoreFolderName(address));
    FetchRequest req = SitePageRequest(run.stop.flag(), [&run](int seconds) { run.busyWait(seconds); });
    return address.albumId.isEmpty() ? ListPages(run, req, address, failure)
                                     : SingleAlbum(run, req, address, failure);
}
