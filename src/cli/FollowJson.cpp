/*
 * Formats followed entries and sync results as tab-separated rows or as compact JSON objects, one
 * to a line. The "follow list" output is built from the numbers stored in the entry, while the
 * sync output is built from the check just made and the totals its caller has summed up. Small
 * helpers keep both kinds alike: missing texts and times become null, and the sync's entry lines
 * and summary share one set of count names. Nothing here reads or changes the follow list.
 */
#include "cli/FollowJson.h"

#include "cli/CliTexts.h"
#include "follow/FollowList.h"
#include "follow/FollowSync.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString Line(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A default QJsonValue is null, so a reader can tell "no problem" from a text without comparing
// with an empty string.
QJsonValue TextOrNull(const QString& text) {
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

// Tabs separate the columns and a line feed ends the row, so either one inside a value would shift
// or split it. "a<TAB>b" becomes "a b".
QString OneLine(QString text) {
    return text.replace(u'\t', u' ').replace(u'\n', u' ');
}

QJsonArray Texts(const QStringList& texts) {
    QJsonArray list;
    for (const QString& t : texts)
        list.append(t);
    return list;
}

// Zero or less stands for a time that was never set and becomes null. JSON times are in UTC, so
// 86400 gives "1970-01-02T00:00:00Z"; the rows show local time instead.
QJsonValue Time(int64_t seconds) {
    return seconds > 0 ? QJsonValue(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate))
                       : QJsonValue();
}

QString FollowedText(const FollowEntry& e) {
    if (!e.fromNow) return QStringLiteral("all");
    // Without a known time the date is left out, and the column is just "from-now".
    return e.followedAt > 0
               ? QStringLiteral("from-now ") +
                     QDateTime::fromSecsSinceEpoch(e.followedAt).toString(QStringLiteral("yyyy-MM-dd HH:mm"))
               : QStringLiteral("from-now");
}

// A check downloads nothing, so the three download counts are forced to 0 but their keys stay:
// every line has the same fields in either mode.
void AddCounts(QJsonObject& o, const SyncCounts& c, bool checkOnly) {
    o.insert("new", c.fresh);
    o.insert("downloaded", checkOnly ? 0 : c.downloaded);
    o.insert("failed", checkOnly ? 0 : c.failed);
    o.insert("stopped", checkOnly ? 0 : c.stopped);
    o.insert("protected", c.protectedAlbums);
    o.insert("removed", c.removed);
    o.insert("unlisted", c.unlisted);
    o.insert("seen", c.seen);
}

} // namespace

QJsonArray FailedAlbumsJson(const QString& store, const FollowSync& sync) {
    QJsonArray failed;
    for (const FollowSync::FailedAlbum& f : sync.failedAlbums())
        failed.append(
            QJsonObject{{"store", store}, {"title", f.title}, {"address", f.address}, {"cause", f.cause}});
    return failed;
}

QString FollowEntryRow(int number, const FollowEntry& e) {
    const QString checked =
        e.lastChecked > 0
            ? QDateTime::fromSecsSinceEpoch(e.lastChecked).toString(QStringLiteral("yyyy-MM-dd HH:mm"))
            : CliText::NeverChecked();
    // The nine columns each end with a tab, and the followed text is added behind them as the
    // tenth.
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9\t")
               .arg(number)
               .arg(OneLine(e.address), OneLine(e.save))
               .arg(e.albums)
               .arg(e.complete)
               .arg(e.fresh)
               .arg(e.unlisted)
               .arg(checked, OneLine(e.problem)) +
           FollowedText(e);
}

QString FollowEntryJson(int number, const FollowEntry& e) {
    return Line({
        {"number", number},
        {"address", e.address},
        {"save", e.save},
        {"followed", e.fromNow ? "from-now" : "all"},
        {"followed_at", Time(e.followedAt)},
        {"albums", e.albums},
        {"complete", e.complete},
        {"new", e.fresh},
        {"protected", e.protectedAlbums},
        {"removed", e.removed},
        {"seen", e.seen},
        {"unlisted", e.unlisted},
        {"unlisted_albums", Texts(e.unlistedAlbums)},
        {"failed_albums", Texts(e.failedAlbums)},
        {"last_checked", Time(e.lastChecked)},
        {"problem", TextOrNull(e.problem)},
    });
}

QString SyncEntryJson(int number, const FollowSync& sync, int exitStatus, bool checkOnly) {
    const FollowCheck& c = sync.check;
    // The "type" key tells these lines from the summary that shares the output. "albums" is the
    // size of the listing just read, not the number stored in the entry.
    QJsonObject o{
        {"type", "entry"},
        {"number", number},
        {"address", c.followed.address},
        {"save", c.followed.save},
        {"albums", int(c.listing.albums.size())},
        {"complete", c.complete},
        {"problem", TextOrNull(c.problem)},
        {"exit_status", exitStatus},
    };
    AddCounts(o, CountsOf(sync, checkOnly), checkOnly);
    o.insert("failed_albums", FailedAlbumsJson(c.followed.address, sync));
    o.insert("unlisted_albums", Texts(c.unlistedAlbums));
    return Line(o);
}

QString SyncSummaryJson(const SyncTotals& t) {
    QJsonObject o{
        {"type", "summary"},    {"exit_status", t.exitStatus},       {"check_only", t.checkOnly},
        {"entries", t.entries}, {"entries_failed", t.failedEntries},
    };
    // The totals go through the same helper as the entries, so a check zeroes the download counts
    // here too.
    AddCounts(o, t.counts, t.checkOnly);
    o.insert("failed_albums", t.failedAlbums);
    o.insert("unlisted_albums", Texts(t.unlistedAlbums));
    return Line(o);
}
