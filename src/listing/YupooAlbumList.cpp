/*
 * Reads a member's albums from the page layout whose list pages are addressed as "page1/",
 * "page2/" and so on, or from one album's own page. Both paths share one request and one response
 * object, set the owner folder before adding albums, and hand each record to AddAndShowAlbum,
 * which the other list reader uses too.
 */
#include "listing/YupooAlbumList.h"

#include "core/CoreState.h"
#include "core/JobHost.h"
#include "listing/AlbumList.h"
#include "listing/AlbumListPage.h"
#include "listing/TodayPages.h"
#include "net/URLSource2.h"
#include "text/CleanFileName.h"
#include "text/StringCtrl.h"

namespace {

constexpr unsigned kPageText = TEXT_INFLATE | TEXT_UTF8;

void SetOwnerDir(CoreState& state, QString owner) {
    CleanFileName(owner, true);
    // A page title has no length limit; a folder name has.
    state.setOwnerDir(FitNameBytes(owner, QString()));
}

bool Fetched(ST_URLREQUEST& req, ST_URLRESPONSE& resp, QString* failure) {
    if (FetchUrl(req, resp, 0)) return true;
    if (failure) *failure = DescribeFailure(req.url, resp);
    return false;
}

void SingleAlbum(CoreState& state, JobHost& host, ST_URLREQUEST& req, ST_URLRESPONSE& resp, QString address,
                 QString* failure) {
    CutAtMarker(address, QStringLiteral("?"));
    req.url = address;
    if (!Fetched(req, resp, failure)) return;
    QString owner;
    ST_PERLISTRECORD r;
    const bool add = ParseSingleAlbumPage(ResponseToText(resp, kPageText), address, owner, r);
    // The owner is set even when the page yields no album to add.
    SetOwnerDir(state, owner);
    if (add) AddAndShowAlbum(state, host, r);
}

void AlbumPages(CoreState& state, JobHost& host, ST_URLREQUEST& req, ST_URLRESPONSE& resp,
                const QString& address, QString* failure) {
    QString separator = QStringLiteral("class=\"set-case\">");
    for (int n = 1;; ++n) {
        req.url = QStringLiteral("%1page%2/").arg(address).arg(n);
        // The header text is replaced as a whole for each page, so Accept-Encoding has to be
        // repeated beside the new Referer.
        req.headers = QStringLiteral("Accept-Encoding: gzip, deflate\r\nReferer: %1").arg(req.url);
        if (!Fetched(req, resp, failure)) return;
        const QString text = ResponseToText(resp, kPageText);
        if (text.isEmpty()) return;
        const AlbumListPage page = ParseAlbumListPage(text, n == 1, separator, address);
        // Only the first page names the owner. This comes before the separator check, so a member
        // without albums still gets an owner folder.
        if (n == 1) SetOwnerDir(state, page.ownerDir);
        if (!page.hasSeparator) return;
        for (const ST_PERLISTRECORD& r : page.albums) {
            AddAndShowAlbum(state, host, r);
            if (state.m_nListState.load() == LIST_STOP) return; // after the album being added
        }
        if (page.lastPage) return;
    }
}

} // namespace

void AddAndShowAlbum(CoreState& state, JobHost& host, const ST_PERLISTRECORD& r) {
    // A record that arrives while m_bStarted is not 1 is dropped, and no row is shown for it.
    if (state.m_bStarted.load() != 1) return;
    const int count = AddAlbum(state.m_pAlbumList, r);
    // Rows count from 0: when AddAlbum returns 3, the row shown is 2.
    host.addAlbumRow(count - 1);
}

void ParseYupooAlbumList(CoreState& state, JobHost& host, const QString& address, QString* failure) {
    ST_URLREQUEST req(QString(), QString(), 20000);
    req.headers = QStringLiteral("Accept-Encoding: gzip, deflate");
    req.stopMarker = "id=\"footer\">";
    req.minBodyLength = 100;
    req.attempts = 4;
    req.retryPauseSec = 4;
    req.totalTimeoutMs = PAGE_TIME_LIMIT_MS;
    req.abortFlag = &state.stopListFlag;
    ShowBusyWaits(req, host);
    ST_URLRESPONSE resp;

    // The extraction works on a copy, so the readers below get the address whole.
    QString probe = address;
    if (!ExtractBetween(probe, QStringLiteral("albums/"), QStringLiteral("/")).isEmpty())
        SingleAlbum(state, host, req, resp, address, failure);
    else
        AlbumPages(state, host, req, resp, address, failure);
}
