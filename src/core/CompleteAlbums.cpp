/*
 * Works out which albums a member folder already holds whole, and from that which albums of a list
 * are new. The folder's MemberRecord is asked first; the old dot-file is read only when that
 * record does not open.
 */
#include "core/CompleteAlbums.h"

#include "core/AlbumList.h"
#include "core/MemberRecord.h"

#include <QFile>
#include <QRegularExpression>

namespace {

QString RecordPath(const QString& memberFolder) {
    QString dir = memberFolder;
    if (!dir.isEmpty() && !dir.endsWith(u'/')) dir += u'/';
    return dir + QLatin1String(COMPLETE_ALBUMS_FILE_NAME);
}

bool IsAlbumId(const QString& text) {
    if (text.isEmpty() || text.size() > 32) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Kept small on purpose: a record never grows past what a store can hold.
constexpr qint64 kMaxRecordBytes = 8 * 1024 * 1024;

// A file that cannot be opened gives no bytes and so no ids: its albums then count as new.
QByteArray ReadRecordBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(kMaxRecordBytes) : QByteArray();
}

QSet<QString> IdsIn(const QByteArray& record) {
    QSet<QString> ids;
    for (const QByteArray& line : record.split('\n')) {
        const QString id = QString::fromLatin1(line.trimmed());
        if (IsAlbumId(id)) ids.insert(id);
    }
    return ids;
}

} // namespace

QString AlbumIdOf(const QString& albumAddress) {
    // The number must end at "/", "?", "#" or the end of the address: "/albums/123?p=2" gives 123,
    // "/albums/123abc" nothing. Of several matches the last one counts.
    static const QRegularExpression id(QStringLiteral("/albums/(\\d{1,32})(?:[/?#]|$)"));
    QString last;
    for (auto it = id.globalMatch(albumAddress); it.hasNext();)
        last = it.next().captured(1);
    return last;
}

QSet<QString> ReadCompleteAlbums(const QString& memberFolder) {
    return IdsIn(ReadRecordBytes(RecordPath(memberFolder)));
}

QSet<QString> CompleteAlbumsOf(const QString& memberFolder) {
    MemberRecord record(memberFolder);
    if (record.open(false)) return record.completeAlbums();
    return ReadCompleteAlbums(memberFolder);
}

QList<int> NewAlbums(const AlbumList& list, const QString& memberFolder) {
    QSet<QString> done;
    if (MemberRecord record(memberFolder); record.open(false))
        done = record.completeAlbums().unite(record.removedAlbums()); // removed: asking again brings nothing
    else
        done = ReadCompleteAlbums(memberFolder);
    // Holds listIndex values, not positions in this result; an album without an id cannot be
    // looked up, so it is listed each time unless ignored.
    QList<int> out;
    for (const AlbumRecord& r : list.records)
        if (!r.ignored && (r.albumId.isEmpty() || !done.contains(r.albumId))) out.append(r.listIndex);
    return out;
}
