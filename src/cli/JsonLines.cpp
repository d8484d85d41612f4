/*
 * Builds the JSON lines for listed albums, finished albums and the end of a download. Each
 * function gathers its values in a QJsonObject and passes it to Line, which makes the text;
 * printing is left to the caller. The lines of a download carry a "type" of "album" or "summary",
 * so a reader can tell them apart.
 */
#include "cli/JsonLines.h"

#include "cli/DownloadSummary.h"
#include "core/AlbumList.h"
#include "core/DownloadEvents.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Keys come out sorted by name, whatever order they were inserted in, and line breaks in names or
// failure texts are escaped, so each object stays on one line.
QString Line(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Scripts read these words, so renaming an enumerator must not change them. Stopped leaves the
// switch and shares the final return, which also gives every path a value.
QString StatusName(AlbumOutcome::End end) {
    switch (end) {
    case AlbumOutcome::End::Complete:
        return QStringLiteral("complete");
    case AlbumOutcome::End::Failed:
        return QStringLiteral("failed");
    case AlbumOutcome::End::Protected:
        return QStringLiteral("protected");
    case AlbumOutcome::End::Removed:
        return QStringLiteral("removed");
    case AlbumOutcome::End::Stopped:
        break;
    }
    return QStringLiteral("stopped");
}

} // namespace

// A negative picture count means unknown and becomes null, while 0 is written as 0. The flag test
// is compared with 0 to give true or false and not the bit's number.
QString AlbumRowJson(int number, const AlbumRecord& r) {
    return Line({
        {"number", number},
        {"name", r.name},
        {"count", r.pictureCount >= 0 ? QJsonValue(r.pictureCount) : QJsonValue()},
        {"remark", RemarkText(r.flags)},
        {"protected", (r.flags & ALBUM_ENCRYPTED) != 0},
        {"downloaded", r.complete},
        {"ignored", r.ignored},
        {"removed", r.removed},
        {"address", r.address},
        {"cover", r.coverAddress},
    });
}

// The outcome counts albums from 0 and the output from 1, so albumIndex 4 is written as number 5.
QString AlbumOutcomeJson(const AlbumOutcome& o, const AlbumRecord& r) {
    QJsonObject album{
        {"type", "album"},        {"number", o.albumIndex + 1},
        {"name", r.name},         {"status", StatusName(o.end)},
        {"pictures", o.pictures}, {"arrived", o.arrived},
        {"failed", o.failed},     {"folder", o.folder},
    };
    // Complete with fewer items than the list counted: the list's count, and the items its pages held.
    if (o.countedOnList >= 0) {
        // Both keys are present or both absent; a negative countedOnList leaves them out.
        album.insert("listed", o.countedOnList);
        album.insert("page_items", o.pageItems);
    }
    return Line(album);
}

// The exit status comes from the same method that DownloadCommand returns, so the line and the
// process agree. The byte count is cast because int64_t may be a long, which fits no QJsonValue
// constructor exactly and would be ambiguous.
QString SummaryJson(const DownloadSummary& s) {
    using End = AlbumOutcome::End;
    QJsonArray failures;
    for (const QString& f : s.failedPictures)
        failures.append(f);
    return Line({
        {"type", "summary"},
        {"exit_status", s.exitStatus()},
        {"albums", s.albums},
        {"albums_complete", s.albumsThatEnded(End::Complete)},
        {"albums_failed", s.albumsThatEnded(End::Failed)},
        {"albums_protected", s.albumsThatEnded(End::Protected)},
        {"albums_stopped", s.albumsThatEnded(End::Stopped)},
        {"albums_removed", s.albumsThatEnded(End::Removed)},
        {"pictures", s.picturesHandedOn()},
        {"pictures_arrived", s.picturesArrived()},
        {"pictures_failed", static_cast<int>(s.failedPictures.size())},
        {"failures", failures},
        {"videos_skipped", s.videosSkipped},
        {"videos", s.videosFetched},
        {"originals_replaced", s.bigCopiesTaken},
        {"pictures_removed", s.picturesRemoved},
        {"bytes", static_cast<qint64>(s.bytes)},
        {"seconds", s.seconds},
    });
}
