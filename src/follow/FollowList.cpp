/*
 * Loads, checks and rewrites the JSON list of followed addresses, and decides when two addresses
 * mean the same entry. Reading alone takes no lock, while a change holds the data folder's lock
 * across reading, editing and writing, so it starts from what the file holds at that moment. Both
 * go through one reader that tells an absent file from an unreadable one, which keeps a damaged
 * list from being replaced by an empty one. Entries are looked up by a normalised form of the
 * address, never by the raw text.
 */
#include "follow/FollowList.h"

#include "base/AtomicFile.h"
#include "base/DataDirLock.h"
#include "listing/ListingProblems.h"
#include "site/ListScope.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// "/data" and "/data/" both give "/data/follow.json"; an empty folder gives the bare file name,
// which is relative to the working directory.
QString FilePath(const QString& dataDir) {
    QString path = dataDir;
    if (!path.isEmpty() && !path.endsWith(u'/')) path += u'/';
    return path + QLatin1String(FOLLOW_LIST_FILE_NAME);
}

constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

QJsonArray ToJson(const QStringList& texts) {
    QJsonArray list;
    for (const QString& t : texts)
        list.append(t);
    return list;
}

QStringList FromJson(const QJsonValue& list) {
    QStringList texts;
    for (const QJsonValue& v : list.toArray())
        texts.append(v.toString());
    return texts;
}

// The keys are the file's format and must match those FromJson reads; "new" holds fresh. The times
// are cast because int64_t can be a different type from qint64 on some platforms, which leaves the
// conversion to a JSON value ambiguous.
QJsonObject ToJson(const FollowEntry& e) {
    return {
        {"address", e.address},
        {"save", e.save},
        {"followed", e.fromNow ? "from-now" : "all"},
        {"followed_at", static_cast<qint64>(e.followedAt)},
        {"seen_pending", e.seenPending},
        {"last_checked", static_cast<qint64>(e.lastChecked)},
        {"albums", e.albums},
        {"complete", e.complete},
        {"new", e.fresh},
        {"unlisted", e.unlisted},
        {"protected", e.protectedAlbums},
        {"removed", e.removed},
        {"seen", e.seen},
        {"problem", e.problem},
        {"unlisted_albums", ToJson(e.unlistedAlbums)},
        {"failed_albums", ToJson(e.failedAlbums)},
    };
}

// A missing key or one of the wrong type becomes empty, 0 or false, so a list lacking newer keys
// still loads. Any "followed" value but "from-now" means all.
FollowEntry FromJson(const QJsonObject& o) {
    FollowEntry e;
    e.address = o.value(QLatin1String("address")).toString();
    e.save = o.value(QLatin1String("save")).toString();
    e.fromNow = o.value(QLatin1String("followed")).toString() == QLatin1String("from-now");
    e.followedAt = o.value(QLatin1String("followed_at")).toInteger();
    // The pending mark has a meaning only for entries followed from now on, so it is dropped from
    // an "all" entry even if the file sets it.
    e.seenPending = e.fromNow && o.value(QLatin1String("seen_pending")).toBool();
    e.lastChecked = o.value(QLatin1String("last_checked")).toInteger();
    e.albums = o.value(QLatin1String("albums")).toInt();
    e.complete = o.value(QLatin1String("complete")).toInt();
    e.fresh = o.value(QLatin1String("new")).toInt();
    e.unlisted = o.value(QLatin1String("unlisted")).toInt();
    e.protectedAlbums = o.value(QLatin1String("protected")).toInt();
    e.removed = o.value(QLatin1String("removed")).toInt();
    e.seen = o.value(QLatin1String("seen")).toInt();
    e.problem = o.value(QLatin1String("problem")).toString();
    e.unlistedAlbums = FromJson(o.value(QLatin1String("unlisted_albums")));
    e.failedAlbums = FromJson(o.value(QLatin1String("failed_albums")));
    return e;
}

// Absent counts as an empty list that may be written; Unreadable must stop every write.
enum class Read { Absent, Read, Unreadable };

Read ReadFile(const QString& path, QList<FollowEntry>& entries) {
    entries.clear();
    QFile f(path);
    if (!f.exists()) return Read::Absent;
    // The size is tested before readAll, so an oversized file is refused without being loaded into
    // memory.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxFileBytes) return Read::Unreadable;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    const QJsonValue list = doc.object().value(QLatin1String("follow"));
    // Text that does not parse gives a null document, whose object() is empty, so the lookup above
    // is harmless and a cut-off or empty file ends here as Unreadable.
    if (!doc.isObject() || !list.isArray()) return Read::Unreadable;
    for (const QJsonValue& v : list.toArray()) {
        const FollowEntry e = FromJson(v.toObject());
        // An element that is no object, or has no address, is skipped, so the next write leaves it
        // out of the file.
        if (!e.address.isEmpty()) entries.append(e);
    }
    return Read::Read;
}

} // namespace

bool ReadFollowList(const QString& dataDir, QList<FollowEntry>& entries) {
    return ReadFile(FilePath(dataDir), entries) != Read::Unreadable;
}

// change runs with the lock held. When it returns false its edits are dropped and the result is
// still true, because nothing had to be written. With no file yet it gets an empty list, and the
// write creates the file.
bool ChangeFollowList(const QString& dataDir, const std::function<bool(QList<FollowEntry>&)>& change) {
    const DataDirLock lock(dataDir);
    QList<FollowEntry> entries;
    if (ReadFile(FilePath(dataDir), entries) == Read::Unreadable) return false;
    if (!change(entries)) return true;
    QJsonArray list;
    for (const FollowEntry& e : std::as_const(entries))
        list.append(ToJson(e));
    const QByteArray bytes = QJsonDocument(QJsonObject{{"follow", list}}).toJson(QJsonDocument::Indented);
    return WriteFileAtomically(FilePath(dataDir), bytes, 0666, true);
}

// Query and path case still count, so two searches on one path stay different. All trailing
// slashes go: "/albums//" equals "/albums", and a bare host equals the host with "/".
bool SameFollowAddress(const QString& a, const QString& b) {
    const auto key = [](const QString& address) {
        QUrl url(address.trimmed());
        url.setScheme(QStringLiteral("https"));
        url.setHost(url.host().toLower());
        QString path = url.path();
        while (path.endsWith(u'/'))
            path.chop(1);
        url.setPath(path);
        return url.toString(QUrl::FullyEncoded);
    };
    return key(a) == key(b);
}

// Text that reads as an integer is only ever taken as a place in the list: with three entries "2"
// gives index 1, while "0" and "4" give -1. Among entries with the same address the first one
// wins.
int FindFollowed(const QList<FollowEntry>& entries, const QString& addressOrNumber) {
    bool isNumber = false;
    const int number = addressOrNumber.trimmed().toInt(&isNumber);
    if (isNumber) return number >= 1 && number <= entries.size() ? number - 1 : -1;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (SameFollowAddress(entries[i].address, addressOrNumber)) return int(i);
    return -1;
}

QString FollowEntryProblem(const FollowEntry& entry) {
    if (const QString problem = FollowAddressProblem(entry.address); !problem.isEmpty()) return problem;
    if (entry.save.trimmed().isEmpty())
        return QCoreApplication::translate("FollowList", "关注列表里这个地址没有保存文件夹：%1")
            .arg(entry.address);
    // A relative folder would depend on the directory the program was started from.
    if (!QDir::isAbsolutePath(entry.save.trimmed()))
        return QCoreApplication::translate("FollowList", "关注列表里这个地址的保存文件夹不是完整路径：%1")
            .arg(entry.save);
    return {};
}

// The scope is asked only of an address that passed the first check.
QString FollowAddressProblem(const QString& address) {
    const QString trimmed = address.trimmed();
    if (const QString problem = AddressProblem(trimmed); !problem.isEmpty()) return problem;
    if (ListScopeOf(trimmed) == ListScope::OneAlbum)
        return QCoreApplication::translate("FollowList", "这是一个相册的网址：请关注店铺、分类或搜索的网址");
    return {};
}
