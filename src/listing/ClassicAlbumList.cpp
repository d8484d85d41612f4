#include "listing/ClassicAlbumList.h"

#include "core/AlbumList.h"
#include "core/JobHost.h"
#include "core/JobState.h"
#include "listing/AddAndShowAlbum.h"
#include "listing/ClassicListPage.h"
#include "net/HttpFetch.h"
#include "net/ResponseText.h"
#include "site/SitePages.h"
#include "text/CleanFileName.h"
#include "text/TextScan.h"

namespace {

constexpr unsigned kPageText = TEXT_INFLATE | TEXT_UTF8;

void SetOwnerDir(JobState& state, QString owner) {
    CleanFileName(owner, true);
    // A page title has no length limit; a folder name has.
    state.setOwnerDir(FitNameBytes(owner, QString()));
}

bool Fetched(FetchRequest& req, FetchResponse& resp, QString* failure) {
    // A missing member's page (404) is a cause to tell, not a page without albums.
    if (FetchUrl(req, resp, 0) && resp.status < 400) return true;
    if (failure) *failure = DescribeFailure(req.url, resp);
    return false;
}

void SingleAlbum(JobState& state, JobHost& host, FetchRequest& req, FetchResponse& resp, QString address,
                 QString* failure) {
    CutAtMarker(address, QStringLiteral("?"));
    req.url = address;
    if (!Fetched(req, resp, failure)) return;
    QString owner;
    AlbumRecord r;
    const bool add = ParseSingleAlbumPage(ResponseToText(resp, kPageText), address, owner, r);
    SetOwnerDir(state, owner);
    if (add) AddAndShowAlbum(state, host, r);
}

void AlbumPages(JobState& state, JobHost& host, FetchRequest& req, FetchResponse& resp,
                const QString& address, QString* failure) {
    QString separator = QStringLiteral("class=\"set-case\">");
    for (int n = 1;; ++n) {
        req.url = QStringLiteral("%1page%2/").arg(address).arg(n);
        req.headers = QStringLiteral("Accept-Encoding: gzip, deflate\r\nReferer: %1").arg(req.url);
        if (!Fetched(req, resp, failure)) return;
        const QString text = ResponseToText(resp, kPageText);
        if (text.isEmpty()) return;
        const ClassicListPage page = ParseClassicListPage(text, n == 1, separator, address);
        if (n == 1) SetOwnerDir(state, page.ownerDir);
        if (!page.hasSeparator) return;
        for (const AlbumRecord& r : page.albums) {
            AddAndShowAlbum(state, host, r);
            if (state.m_nListState.load() == LIST_STOP) return; // after the album being added
        }
        if (page.lastPage) return;
    }
}

} // namespace

void ParseClassicAlbumList(JobState& state, JobHost& host, const QString& address, QString* failure) {
    FetchRequest req(QString(), QString(), 20000);
    req.headers = QStringLiteral("Accept-Encoding: gzip, deflate");
    req.stopMarker = "id=\"footer\">";
    req.minBodyLength = 100;
    req.attempts = 4;
    req.retryPauseSec = 4;
    req.totalTimeoutMs = PAGE_TIME_LIMIT_MS;
    req.failStatusFrom = 500; // a server error is asked again and, if it stays, reported
    req.abortFlag = &state.stopListFlag;
    req.onBusyWait = [&host](int seconds) { host.setDetailText(BusyWaitText(seconds)); };
    FetchResponse resp;

    QString probe = address;
    if (!ExtractBetween(probe, QStringLiteral("albums/"), QStringLiteral("/")).isEmpty())
        SingleAlbum(state, host, req, resp, address, failure);
    else
        AlbumPages(state, host, req, resp, address, failure);
}
