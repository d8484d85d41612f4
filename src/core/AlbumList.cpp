/*
 * Keeps albums under unique names and supplies the texts for their counts and remarks. AddAlbum
 * cleans a name and numbers it on a clash; CutAlbumNameForRow may later shorten it and number it
 * again. Both keep nameCounts in step with the names in the records, so a clash is found by a
 * lookup instead of a walk through the list.
 */
#include "core/AlbumList.h"

#include "base/Utf16.h"
#include "text/CleanFileName.h"

#include <QCoreApplication>

static bool NameExists(const AlbumList& list, const QString& name) {
    return list.nameCounts.value(name) > 0;
}

static void TakeName(AlbumList& list, const QString& name) {
    ++list.nameCounts[name];
}

// An entry is erased when its count reaches zero; a name that is not counted is left alone.
static void FreeName(AlbumList& list, const QString& name) {
    const auto it = list.nameCounts.find(name);
    if (it != list.nameCounts.end() && --*it <= 0) list.nameCounts.erase(it);
}

int AddAlbum(AlbumList& list, const AlbumRecord& record) {
    AlbumRecord r = record;
    r.imageIndex = -1;
    CleanFileName(r.name, true);
    // Taken before the record is stored, so the size is its own index.
    r.listIndex = static_cast<int32_t>(list.records.size());
    if (NameExists(list, r.name)) {
        const QString base = r.name;
        // Every number up to the last one given for this base is taken (names are only ever added).
        unsigned& k = list.lastNumber[QStringLiteral("a\n") + base];
        // Three albums titled "Trip" become "Trip", "Trip (1)" and "Trip (2)". The loop is needed
        // because an album may itself be titled "Trip (1)"; that number is then passed over.
        for (;;) {
            const QString candidate = QStringLiteral("%1 (%2)").arg(base).arg(++k);
            if (!NameExists(list, candidate)) {
                r.name = candidate;
                break;
            }
        }
    }
    // Must precede the move below, after which r.name can no longer be relied on.
    TakeName(list, r.name);
    list.records.push_back(std::move(r));
    return static_cast<int>(list.records.size());
}

void ClearAlbums(AlbumList& list) {
    list.records.clear();
    list.nameCounts.clear();
    list.lastNumber.clear();
}

bool AlbumNameExists(const AlbumList& list, const QString& name) {
    return NameExists(list, name);
}

int AlbumCount(const AlbumList& list) {
    return static_cast<int>(list.records.size());
}

AlbumRecord AlbumAt(const AlbumList& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.records.size())) {
        AlbumRecord none;
        none.listIndex = -1;
        return none;
    }
    return list.records[static_cast<size_t>(index)];
}

AlbumRecord CutAlbumNameForRow(AlbumList& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.records.size())) return {};
    AlbumRecord& r = list.records[static_cast<size_t>(index)];
    if (r.name.size() <= ROW_NAME_CHARS) return r;
    // The name is also the album's folder: two names alike in their first 80 characters must stay apart.
    const auto cut = [](const QString& name, qsizetype n) {
        // Never splits a surrogate pair: if the character at index 79 is the first half of one, a
        // cut to 80 keeps 79.
        if (n > 0 && n < name.size() && name[n - 1].isHighSurrogate()) --n;
        return name.left(n);
    };
    const QString base = cut(r.name, ROW_NAME_CHARS);
    FreeName(list, r.name); // not a rival of itself
    QString name = base;
    if (NameExists(list, name)) {
        unsigned& k = list.lastNumber[QStringLiteral("r\n") + base];
        // The number has to fit within the 80 characters: " (1)" takes 4, so 76 of the base
        // remain, and " (10)" leaves 75. Shortening the base can meet another name, hence the
        // repeated test.
        do {
            const QString tail = QStringLiteral(" (%1)").arg(++k);
            name = cut(base, ROW_NAME_CHARS - tail.size()) + tail;
        } while (NameExists(list, name));
    }
    r.name = name;
    TakeName(list, name);
    return r;
}

void SetAlbumImageIndex(AlbumList& list, int index, int32_t imageIndex) {
    if (index >= 0 && index < static_cast<int>(list.records.size()))
        list.records[static_cast<size_t>(index)].imageIndex = imageIndex;
}

void SetAlbumComplete(AlbumList& list, int index) {
    if (index >= 0 && index < static_cast<int>(list.records.size()))
        list.records[static_cast<size_t>(index)].complete = true;
}

QString CountText(int32_t count) {
    if (count == -1) return QString::fromUtf8(QT_TRANSLATE_NOOP("AlbumList", "未知"));
    // Padded with spaces to four places: 12 gives two spaces and "12".
    return QString::asprintf("%4u", static_cast<unsigned>(count));
}

QString RemarkText(uint32_t flags) {
    // Comes first because the low 31 bits are then a number, not flags. With 42 in them the text
    // is "00000042"; tested later, its bit 0x02 would read as ALBUM_PRIVATE.
    if (flags & ALBUM_CODE) return QString::asprintf("%08u", flags & 0x7FFFFFFFu);
    if (flags & ALBUM_ENCRYPTED) return QString::fromUtf8(QT_TRANSLATE_NOOP("AlbumList", "加密相册"));
    if (flags & ALBUM_PRIVATE) return QString::fromUtf8(QT_TRANSLATE_NOOP("AlbumList", "私密相册"));
    if (flags & ALBUM_FRIENDS_ONLY) return QString::fromUtf8(QT_TRANSLATE_NOOP("AlbumList", "好友可见"));
    return {};
}

QString CompleteRemarkText() {
    return QString::fromUtf8(QT_TRANSLATE_NOOP("AlbumList", "已下载"));
}

QString IgnoredRemarkText() {
    return QString::fromUtf8(QT_TRANSLATE_NOOP("AlbumList", "已忽略"));
}

QString RemovedRemarkText() {
    return QString::fromUtf8(QT_TRANSLATE_NOOP("AlbumList", "已删除"));
}

// The text itself is the translation key, so it must be one marked for the "AlbumList" context;
// without a translation it comes back unchanged.
QString ShownAlbumText(const QString& text) {
    return QCoreApplication::translate("AlbumList", text.toUtf8().constData());
}

QString RowRemarkText(const AlbumRecord& record) {
    const QString site = RemarkText(record.flags);
    if (!site.isEmpty()) return site;
    if (record.ignored) return IgnoredRemarkText();
    // Asked before complete, so an album with both marks shows as removed.
    if (record.removed) return RemovedRemarkText();
    return record.complete ? CompleteRemarkText() : QString();
}
