/*
 * Turns follow entries and sync results into single lines of text, either a tab-separated row or a
 * compact JSON object. The JSON functions build an object and pass it to Line. An empty problem
 * text or a check that never took place becomes null in JSON, while the row shows an empty text or
 * the words for "never".
 */
#include "cli/FollowJson.h"

#include "cli/CliTexts.h"
#include "follow/FollowList.h"
#include "follow/FollowSync.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// QJsonObject keeps its keys sorted, so they come out alphabetically and not in the order written
// below. Line breaks inside strings are escaped, which keeps one object to one line.
QString Line(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonValue TextOrNull(const QString& text) {
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

// A tab inside a value would start a new column and a line break a new row, so both become spaces.
QString OneLine(QString text) {
    return text.replace(u'\t', u' ').replace(u'\n', u' ');
}

} // namespace

QString FollowEntryRow(int number, const FollowEntry& e) {
    // Local time, to the minute; the JSON form gives UTC instead.
    const QString checked =
        e.lastChecked > 0
            ? QDateTime::fromSecsSinceEpoch(e.lastChecked).toString(QStringLiteral("yyyy-MM-dd HH:mm"))
            : CliText::NeverChecked();
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9")
        .arg(number)
        .arg(OneLine(e.address), OneLine(e.save))
        .arg(e.albums)
        .arg(e.complete)
        .arg(e.fresh)
        .arg(e.unlisted)
        .arg(checked, OneLine(e.problem));
}

QString FollowEntryJson(int number, const FollowEntry& e) {
    // UTC whatever the zone of the machine: 86400 becomes 1970-01-02T00:00:00Z, and 0 becomes
    // null.
    const QJsonValue checked =
        e.lastChecked > 0
            ? QJsonValue(QDateTime::fromSecsSinceEpoch(e.lastChecked, Qt::UTC).toString(Qt::ISODate))
            : QJsonValue();
    return Line({
        {"number", number},
        {"address", e.address},
        {"save", e.save},
        {"albums", e.albums},
        {"complete", e.complete},
        {"new", e.fresh},
        {"unlisted", e.unlisted},
        {"last_checked", checked},
        {"problem", TextOrNull(e.problem)},
    });
}

// With checkOnly both download counts are 0 and the sync is not asked for them.
QString SyncEntryJson(int number, const FollowSync& sync, int exitStatus, bool checkOnly) {
    const FollowCheck& c = sync.check;
    return Line({
        {"type", "entry"},
        {"number", number},
        {"address", c.followed.address},
        {"save", c.followed.save},
        {"albums", int(c.listing.albums.size())},
        {"complete", c.complete},
        {"new", int(c.fresh.size())},
        {"downloaded", checkOnly ? 0 : sync.downloaded()},
        {"failed", checkOnly ? 0 : sync.failed()},
        {"unlisted", c.unlisted},
        {"problem", TextOrNull(c.problem)},
        {"exit_status", exitStatus},
    });
}

QString SyncSummaryJson(const SyncTotals& t) {
    return Line({
        {"type", "summary"},
        {"exit_status", t.exitStatus},
        {"check_only", t.checkOnly},
        {"entries", t.entries},
        {"entries_failed", t.failedEntries},
        {"new", t.fresh},
        {"downloaded", t.downloaded},
        {"failed", t.failed},
        {"unlisted", t.unlisted},
    });
}
