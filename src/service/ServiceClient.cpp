/*
 * Looks for one complete answer along a chain of pages: a service address gives a directory, the
 * directory a list of candidates, and a candidate the fields and the site list. A failure at a
 * step moves on to the next candidate or service address. The requests of one run share a single
 * deadline and the abort flag, which nothing here resets, so after an abort a later run fails at
 * once. The public fields keep the state of the last attempt and count as an answer only after
 * success.
 */
#include "service/ServiceClient.h"

#include "base/Config.h"
#include "base/DebugLog.h"
#include "base/Utf16.h"
#include "net/HttpFetch.h"
#include "net/ResponseText.h"
#include "service/ServiceMarkers.h"
#include "text/FixedTexts.h"
#include "text/HiddenText.h"
#include "text/TextScan.h"

#include <algorithm>

namespace {

QString Section(QString text, ServiceMarker start, ServiceMarker end) {
    return ExtractBetween(text, MarkerText(start), MarkerText(end));
}

QString WithoutLineEnds(QString text) {
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

// The fraction text ends in a line feed, which no address may hold: it is left out of the query.
QString Fraction() {
    return RandomFractionText().trimmed();
}

} // namespace

ServiceClient::ServiceClient(const QStringList& serviceAddresses) : m_addresses(serviceAddresses.mid(0, 3)) {}

QString ServiceClient::EditionName() {
    return QStringLiteral("%1_%2").arg(DecipherText(QStringLiteral("B1CE90CE8DCE89CE9ECE93CE9ACE"))).arg(7);
}

QString ServiceClient::UpdateMessage() {
    return DecipherText(QStringLiteral("0632425FBEDD9ACCA2BEF8A0F9E62B0A4A413871212D397E59785248465475224"
                                       "62A025F2E6D2D297E695D43473F735E2728"));
}

QString ServiceClient::StatusText() {
    return DecipherText(QStringLiteral("74745B4A296D54211A480D307B4D"));
}

// After a successful fetch this names the source: the third candidate of the second address gives
// "2_3".
QString ServiceClient::ServiceInfoText() const {
    return QStringLiteral("\tSrv Info:%1_%2").arg(serviceIndex).arg(candidateIndex);
}

QString ServiceClient::WithQuery(const QString& address, const QString& query) {
    return address + (address.indexOf(u'?') >= 1 ? u'&' : u'?') + query;
}

QString ServiceClient::CandidateRequestAddress(const QString& candidate, const QString& editionName,
                                               const QString& fraction) {
    QString address = candidate;
    address.replace(MarkerText(ServiceMarker::EditionPlaceholder), editionName);
    address = WithQuery(address, QStringLiteral("f=T&t=%1&s=7").arg(fraction));
    // Comes after the query is joined, because the "?" it looks for may only then exist: "a.htm"
    // first becomes "a.htm?f=T&t=0.5&s=7", then "a.php?f=T&t=0.5&s=7".
    address.replace(QLatin1String(".htm?"), QLatin1String(".php?"));
    return address;
}

bool ServiceClient::IsNewerVersion(const QString& field0) {
    // Whole lines are compared, so the label put before the field must match the one in
    // VersionLine for the version itself to decide.
    QString text = U(u"版本号：%1").arg(field0);
    CutAtMarker(text, QStringLiteral("#"));
    return QString::compare(text, VersionLine(), Qt::CaseSensitive) > 0;
}

// Leaves the caller's text untouched on failure.
bool ServiceClient::fetchText(const QString& url, QString& text) {
    // The window waits for the answer: the whole start-up request has a deadline, however a page trickles.
    const qint64 left = m_deadline.remainingTime();
    if (m_abort.load() || left == 0) return false;
    FetchRequest req(url, QString(), 20000);
    req.headers = QStringLiteral("Accept-Encoding: gzip, deflate\r\nReferer: .");
    req.abortFlag = &m_abort;
    // A negative remainder means a deadline that never expires, and no total limit is set then.
    // With 3200 ms left, the whole transfer gets 3200 and connecting at most that.
    if (left > 0) {
        req.totalTimeoutMs = static_cast<int32_t>(left);
        req.connectTimeoutMs = std::min(req.connectTimeoutMs, req.totalTimeoutMs);
    }
    req.maxSizeKb = kMaxPageKb;
    const FetchResult resp = FetchUrl(req);
    if (!resp.ok()) return false;
    text = ResponseToText(resp, TEXT_INFLATE | TEXT_UTF8);
    return true;
}

bool ServiceClient::tryCandidate(const QString& candidate, const QString& editionName,
                                 QStringList& siteList) {
    siteList.clear();
    // Emptied before the request, so a failed one leaves nothing of the previous candidate. A
    // candidate turned down after the split still leaves its own fields, hence only the return
    // value tells whether they count.
    answerFields.clear();
    QString answer;
    if (!fetchText(CandidateRequestAddress(candidate, editionName, Fraction()), answer)) return false;
    // The "O" is looked for in the text as sent, so this must precede the deciphering. One at the
    // very start cuts nothing.
    if (answer.indexOf(u'O') >= 1) CutAtMarker(answer, QStringLiteral("O"));
    answer = DecipherText(answer);
    QString fields = Section(answer, ServiceMarker::FieldsStart, ServiceMarker::FieldsEnd);
    fields.replace(QLatin1String("\\\n"), QLatin1String("\n"));
    SplitByMarker(fields, QStringLiteral("|"), answerFields);
    // Exactly seven, so field() has indexes 0 to 6 after success; six or eight turn the candidate
    // down.
    if (answerFields.size() != 7) return false;
    // The status section only has to be there; its content is not kept.
    if (Section(answer, ServiceMarker::StatusStart, ServiceMarker::StatusEnd).isEmpty()) return false;
    const QString sites = Section(answer, ServiceMarker::SitesStart, ServiceMarker::SitesEnd);
    if (sites.isEmpty()) return false;
    SplitByMarker(sites, QStringLiteral("|"), siteList);
    return true;
}

bool ServiceClient::fetch(const QString& editionName, QStringList& siteList) {
    // Set once for all addresses and candidates: if the first page takes 4000 of 5000 ms, 1000
    // remain for everything after it. Once it has run out, the loops finish without sending
    // anything.
    m_deadline.setRemainingTime(m_limitMs);
    for (int s = 0; s < m_addresses.size() && !m_abort.load(); ++s) {
        serviceIndex = s + 1;
        QString page;
        if (!fetchText(WithQuery(m_addresses[s], QStringLiteral("f=T&t=%1").arg(Fraction())), page)) continue;
        const QString directory =
            WithoutLineEnds(Section(page, ServiceMarker::DirectoryStart, ServiceMarker::DirectoryEnd));
        if (directory.isEmpty()) continue;
        QString listing = directory;
        // The directory section may hold the candidate list itself, which saves a request;
        // anything else is taken as the address of the page with the list.
        if (!directory.startsWith(MarkerText(ServiceMarker::CandidatesStart)) &&
            !fetchText(directory, listing))
            continue;
        const QString candidates = DecipherText(
            WithoutLineEnds(Section(listing, ServiceMarker::CandidatesStart, ServiceMarker::CandidatesEnd)));
        QStringList pieces;
        // The split fills the pieces and returns their number: of 12 candidates only the first 8
        // are asked.
        const qsizetype k = std::min<qsizetype>(
            kMaxCandidates, SplitByMarker(candidates, MarkerText(ServiceMarker::CandidateSeparator), pieces));
        for (qsizetype c = 0; c < k && !m_abort.load(); ++c) {
            candidateIndex = static_cast<int>(c + 1);
            if (tryCandidate(pieces[c], editionName, siteList)) return true;
        }
    }
    qCDebug(lcJob) << "no complete service answer";
    return false;
}
