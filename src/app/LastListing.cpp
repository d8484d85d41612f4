/*
 * Turns the window's albums into one JSON object on disk and back again.
 * JobController::saveLastListing fills the struct and saves it, or removes the file when the grid
 * is empty; restoreLastListing loads it into an empty grid. Loading checks the size and format
 * first, then rebuilds the rows through the same AlbumList helpers a listing uses, and last takes
 * the selection, which is tested against the rows that were kept.
 */
#include "app/LastListing.h"

#include "base/AtomicFile.h"
#include "listing/ListingRun.h"
#include "text/CleanFileName.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// Load takes a file only when its number equals this one, so a change to what a key means needs a
// new number here.
constexpr int kFormat = 1;
constexpr qint64 kMostBytes = 64 * 1024 * 1024;

bool IsWebAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

} // namespace

QString LastListing::FilePath(const QString& dataDir) {
    return dataDir + QStringLiteral("last-listing.json");
}

bool LastListing::save(const QString& dataDir) const {
    QJsonArray rows;
    for (const AlbumRecord& a : albums)
        rows.append(QJsonObject{{"name", a.name},
                                {"address", a.address},
                                {"cover", a.coverAddress},
                                {"id", a.albumId},
                                {"count", a.pictureCount},
                                {"flags", static_cast<qint64>(a.flags)},
                                {"complete", a.complete},
                                {"ignored", a.ignored},
                                {"removed", a.removed}});
    QJsonArray chosen;
    for (int i : selected)
        chosen.append(i);
    const QJsonObject top{{"format", kFormat},
                          {"address", address},
                          {"listed_at", listedAt.toUTC().toString(Qt::ISODate)},
                          {"owner_folder", member.ownerFolder},
                          {"sub_folder", member.subFolder},
                          {"cut", cut},
                          {"sort_column", sortColumn},
                          {"sort_ascending", sortAscending},
                          {"selected", chosen},
                          {"albums", rows}};
    return WriteFileAtomically(FilePath(dataDir), QJsonDocument(top).toJson(QJsonDocument::Compact), 0600,
                               false);
}

std::optional<LastListing> LastListing::Load(const QString& dataDir) {
    QFile file(FilePath(dataDir));
    // The size is tested before readAll, which bounds what is read into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMostBytes) return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    const QJsonObject top = doc.object();
    // Text that is not JSON gives an empty object, whose format reads as 0, so it ends here as
    // well.
    if (top.value("format").toInt() != kFormat) return std::nullopt;
    LastListing last;
    last.address = top.value("address").toString();
    // A time that cannot be parsed does not reject the file: restoreLastListing puts the current
    // time in its place.
    last.listedAt = QDateTime::fromString(top.value("listed_at").toString(), Qt::ISODate);
    // The member's folders become paths: cleaned as a listing cleans the page's title.
    const auto folderOf = [&top](const char* key) {
        QString folder = top.value(QLatin1String(key)).toString();
        if (folder.endsWith(u'/')) folder.chop(1);
        CleanFileName(folder, true);
        return FinishFolderText(FitNameBytes(folder, QString()));
    };
    last.member.ownerFolder = folderOf("owner_folder");
    last.member.subFolder = folderOf("sub_folder");
    last.cut = top.value("cut").toBool();
    AlbumList list;
    for (const QJsonValue& v : top.value("albums").toArray()) {
        const QJsonObject o = v.toObject();
        AlbumRecord a;
        a.name = o.value("name").toString();
        a.address = o.value("address").toString();
        // Without a name or a web address the whole row is dropped, while a bad cover address only
        // costs the row its cover.
        if (a.name.isEmpty() || !IsWebAddress(a.address)) continue;
        a.coverAddress = o.value("cover").toString();
        if (!IsWebAddress(a.coverAddress)) a.coverAddress.clear();
        a.albumId = o.value("id").toString();
        // A missing count becomes -1, which stays distinct from an album with 0 pictures.
        a.pictureCount = o.value("count").toInt(-1);
        // Read as 64 bits: a flag in the top bit makes a number beyond int, for which toInt would
        // give 0.
        a.flags = static_cast<uint32_t>(o.value("flags").toInteger());
        a.complete = o.value("complete").toBool();
        a.ignored = o.value("ignored").toBool();
        a.removed = o.value("removed").toBool();
        // Album names become folder names: made unique and cut as a listing makes them.
        const int n = AddAlbum(list, a);
        CutAlbumNameForRow(list, n - 1);
    }
    if (list.records.empty()) return std::nullopt;
    last.albums = std::move(list.records);
    const int count = static_cast<int>(last.albums.size());
    // With 3 albums, 0 to 2 are kept; 3, or an entry that is no number (-1), is left out.
    for (const QJsonValue& v : top.value("selected").toArray())
        if (const int i = v.toInt(-1); i >= 0 && i < count) last.selected.append(i);
    last.sortColumn = top.value("sort_column").toInt(-1);
    last.sortAscending = top.value("sort_ascending").toBool(true);
    return last;
}

void LastListing::Remove(const QString& dataDir) {
    QFile::remove(FilePath(dataDir));
}
