#include "listing/YupooAlbumList.h"

#include "core/Config.h"
#include "core/CoreState.h"
#include "core/JobHost.h"
#include "listing/AlbumList.h"
#include "net/URLSource2.h"
#include "settings/Ini.h"
#include "text/CleanFileName.h"
#include "text/StringCtrl.h"

namespace {

constexpr unsigned kPageText = TEXT_INFLATE | TEXT_UTF8;

QString U(const char16_t* s) {
    return QString::fromUtf16(s);
}

// Adds the album and shows its row at once, so the grid fills while pages are read.
void AddAndShow(CoreState& state, JobHost& host, const ST_PERLISTRECORD& r) {
    if (state.m_bStarted.load() != 1) return;
    const int count = AddAlbum(state.m_pAlbumList, r);
    host.addAlbumRow(count - 1);
}

void SingleAlbum(CoreState& state, JobHost& host, ST_URLREQUEST& req, ST_URLRESPONSE& resp, QString address,
                 ST_PERLISTRECORD& r) {
    CutAtMarker(address, QStringLiteral("?"));
    req.url = address;
    if (!FetchUrl(req, resp, 0)) return;
    QString page = ResponseToText(resp, kPageText);

    QString owner = ExtractBetween(page, QStringLiteral("<title>"), U(u"的相册"), EXTRACT_CONSUME);
    SkipToMarker(owner, QStringLiteral("-"), true);
    SkipToMarker(owner, QStringLiteral("_"), true);
    CleanFileName(owner, true);
    state.setOwnerDir(owner);

    r.nFlags = 0;
    r.strName = ExtractBetween(page, QStringLiteral("class=\"albumOwner\">"), QStringLiteral("</span>"),
                               EXTRACT_CONSUME);
    if (r.strName.isEmpty())
        r.strName = ExtractBetween(page, U(u"的相册</a> /"), QStringLiteral("</"), EXTRACT_CONSUME);
    if (r.strName.size() > 300) return;
    r.nPicCount = static_cast<int32_t>(
        UnsignedDecimal(ExtractBetween(page, QStringLiteral("("), U(u"张"), EXTRACT_CONSUME)));
    r.strUrl = address;
    r.strCoverUrl.clear();
    AddAndShow(state, host, r);
}

// One album box of a list page; false when the listing was asked to stop.
bool AlbumBox(CoreState& state, JobHost& host, const QString& address, QString box, ST_PERLISTRECORD& r) {
    r.nFlags = 0;
    r.nPicCount = -1;
    r.strUrl = ExtractBetween(box, QStringLiteral("href=\""), QStringLiteral("\""), EXTRACT_CONSUME);
    r.strCoverUrl = ExtractBetween(box, QStringLiteral("src_data=\""), QStringLiteral("\""), EXTRACT_CONSUME);
    if (r.strCoverUrl.isEmpty())
        r.strCoverUrl = ExtractBetween(box, QStringLiteral("src=\""), QStringLiteral("\""), EXTRACT_CONSUME);
    r.strName = ExtractBetween(box, QStringLiteral("alt=\""), QStringLiteral("\""), EXTRACT_CONSUME);
    r.nPicCount = static_cast<int32_t>(
        UnsignedDecimal(ExtractBetween(box, QStringLiteral("<b>"), QStringLiteral("</b>"), EXTRACT_CONSUME)));
    if (r.nPicCount == 0)
        r.nPicCount = static_cast<int32_t>(UnsignedDecimal(
            ExtractBetween(box, QStringLiteral("<strong>"), QStringLiteral("</strong>"), EXTRACT_CONSUME)));
    if (r.strCoverUrl.indexOf(QLatin1String("default_set_photo.gif")) > 0) r.nFlags |= ALBUM_ENCRYPTED;
    if (!r.strUrl.contains(QLatin1String("http://"))) {
        const bool altHost = address.indexOf(Config::SiteAltStem()) > 0;
        r.strUrl.prepend(QStringLiteral("http://") +
                         (altHost ? Config::SiteAltHost() : Config::SiteMainHost()));
    }
    AddAndShow(state, host, r);
    return state.m_nListState.load() != LIST_STOP;
}

void AlbumPages(CoreState& state, JobHost& host, ST_URLREQUEST& req, ST_URLRESPONSE& resp,
                const QString& address, ST_PERLISTRECORD& r) {
    QString separator = QStringLiteral("class=\"set-case\">");
    for (int n = 1;; ++n) {
        req.url = QStringLiteral("%1page%2/").arg(address).arg(n);
        req.headers = QStringLiteral("Accept-Encoding: gzip, deflate\r\nReferer: %1").arg(req.url);
        if (!FetchUrl(req, resp, 0)) return;
        QString page = ResponseToText(resp, kPageText);
        if (page.isEmpty()) return;
        const bool morePages = page.indexOf(U(u"nextprev\">下一页")) <= 0;
        if (n == 1) {
            QString owner = ExtractBetween(page, QStringLiteral("<title>"), U(u"的相册"), EXTRACT_CONSUME);
            CleanFileName(owner, true);
            state.setOwnerDir(owner);
            if (CountMarker(page, QStringLiteral("class=\"set-case\">")) < 1)
                separator = QStringLiteral("class=\"SetCase");
        }
        QStringList boxes;
        if (SplitByMarker(page, separator, boxes) == 0) return;
        for (qsizetype i = 1; i < boxes.size(); ++i) {
            if (!AlbumBox(state, host, address, boxes[i], r)) return;
        }
        if (!morePages) return;
    }
}

} // namespace

void ParseYupooAlbumList(CoreState& state, JobHost& host, const QString& address) {
    ST_URLREQUEST req(QString(), QString(), 20000);
    req.headers = QStringLiteral("Accept-Encoding: gzip, deflate");
    req.stopMarker = "id=\"footer\">";
    req.minBodyLength = 100;
    req.attempts = 4;
    req.retryPauseSec = 4;
    ST_URLRESPONSE resp;
    ST_PERLISTRECORD r;
    r.nValue4 = 0;
    r.nValue5 = 0;

    QString probe = address;
    if (!ExtractBetween(probe, QStringLiteral("albums/"), QStringLiteral("/")).isEmpty())
        SingleAlbum(state, host, req, resp, address, r);
    else
        AlbumPages(state, host, req, resp, address, r);
}
