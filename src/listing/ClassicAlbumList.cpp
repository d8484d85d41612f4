/*
 * Reads a store's albums from the classic page layout into a ListingRun, either from one album's
 * page or by walking numbered list pages. One request and one response are set up once and reused
 * for every page, so each fetch has the same retry, time and abort settings. Albums are handed
 * over as they are parsed, so those already added stay when a later page fails.
 */
#include "listing/ClassicAlbumList.h"

#include "core/AlbumList.h"
#include "listing/ClassicListPage.h"
#include "listing/ListingRun.h"
#include "net/HttpFetch.h"
#include "net/ResponseText.h"
#include "site/SitePages.h"
#include "text/TextScan.h"

namespace {

constexpr unsigned kPageText = TEXT_INFLATE | TEXT_UTF8;

bool Fetched(FetchRequest& req, FetchResult& resp, QString* failure) {
    // A missing member's page (404) is a cause to tell, not a page without albums.
    resp = FetchUrl(req);
    if (resp.ok() && resp.httpCode < 400) return true;
    // Callers may pass no failure text; the result alone then tells of the failure.
    if (failure) *failure = DescribeFailure(req.url, resp);
    return false;
}

// address is a copy because it is cut at "?" here, and the cut form is both fetched and given to
// the parser.
void SingleAlbum(ListingRun& run, FetchRequest& req, FetchResult& resp, QString address, QString* failure) {
    CutAtMarker(address, QStringLiteral("?"));
    req.url = address;
    if (!Fetched(req, resp, failure)) return;
    QString owner;
    AlbumRecord r;
    const bool add = ParseSingleAlbumPage(ResponseToText(resp, kPageText), address, owner, r);
    // The owner is set even when the page yields no album to add.
    run.setOwner(owner);
    if (add) run.add(r);
}

// Only a reached bound or a failed fetch fills failure; an empty page, a page without the
// separator, a stop and the last page end the loop without one.
void AlbumPages(ListingRun& run, FetchRequest& req, FetchResult& resp, const QString& address,
                QString* failure) {
    QString separator = QStringLiteral("class=\"set-case\">");
    for (int n = 1;; ++n) {
        req.url = QStringLiteral("%1page%2/").arg(address).arg(n);
        // Asked before the fetch, so a page past the bound is never requested.
        if (const QString bound = run.boundReached(req.url, n); !bound.isEmpty()) {
            if (failure) *failure = bound;
            return;
        }
        req.headers = QStringLiteral("Accept-Encoding: gzip, deflate\r\nReferer: %1").arg(req.url);
        if (!Fetched(req, resp, failure)) return;
        const QString text = ResponseToText(resp, kPageText);
        if (text.isEmpty()) return;
        const ClassicListPage page = ParseClassicListPage(text, n == 1, separator, address);
        if (n == 1) run.setOwner(page.ownerDir);
        if (!page.hasSeparator) return;
        for (const AlbumRecord& r : page.albums) {
            run.add(r);
            if (run.stopped()) return; // after the album being added
        }
        // The total is known only on the last page: page 3 of 5 reports (3, 0), page 5 reports (5,
        // 5).
        run.pageRead(n, page.lastPage ? n : 0);
        if (page.lastPage) return;
    }
}

} // namespace

void FetchClassicAlbumList(ListingRun& run, const QString& address, QString* failure) {
    FetchRequest req(QString(), QString(), 20000);
    req.headers = QStringLiteral("Accept-Encoding: gzip, deflate");
    req.stopMarker = "id=\"footer\">";
    req.minBodyLength = 100;
    req.attempts = 4;
    req.retryPauseSec = 4;
    req.totalTimeoutMs = PAGE_TIME_LIMIT_MS;
    // Statuses from 400 to 499 stay below this limit and are turned into failures by Fetched.
    req.failStatusFrom = 500; // a server error is asked again and, if it stays, reported
    req.abortFlag = run.stop.flag();
    req.onBusyWait = [&run](int seconds) { run.busyWait(seconds); };
    FetchResult resp;

    QString probe = address;
    // An id between "albums/" and the next "/" means one album: "albums/123/" gives "123", while
    // "albums/" gives nothing and is read page by page.
    if (!ExtractBetween(probe, QStringLiteral("albums/"), QStringLiteral("/")).isEmpty())
        SingleAlbum(run, req, resp, address, failure);
    else
        AlbumPages(run, req, resp, address, failure);
}
