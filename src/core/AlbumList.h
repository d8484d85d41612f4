// One album found by a listing, and a list of them under unique names: the list job builds one, the window
// keeps its own copy for the grid. A list belongs to one thread at a time.
#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

enum : uint32_t {
    ALBUM_ENCRYPTED = 0x01,
    ALBUM_PRIVATE = 0x02,
    ALBUM_FRIENDS_ONLY = 0x04,
    ALBUM_CODE = 0x80000000u,
};

struct AlbumRecord {
    QString name;              // cleaned, unique in its listing; also the album's folder name
    QString address;           // the album's page
    QString coverAddress;      // empty: no cover
    QString albumId;           // the number after "/albums/" in its address; empty when it has none
    int32_t pictureCount = -1; // as the listing showed it; -1: not known
    uint32_t flags = 0;        // ALBUM_…
    // The numbers the naming escapes "?4" and "?5" print; no listing fills them.
    int32_t value4 = 0;
    int32_t value5 = 0;
    int32_t listIndex = 0;   // its place in the listing, from 0
    int32_t imageIndex = -1; // its cover in the window's image list; -1: none yet
    bool complete = false;   // in the member folder's record of albums downloaded whole
    bool ignored = false;    // a notice album by its title: never new
    bool removed = false;    // the member folder's record holds it as removed by the site: never new
};

struct AlbumList {
    std::vector<AlbumRecord> records;
    // For unique names in linear time however many albums share a title: how many records hold each name,
    // and the last number given to each numbering base.
    QHash<QString, int> nameCounts;
    QHash<QString, unsigned> lastNumber;
};

// Stores a copy under a cleaned, unique name; returns the number of records afterwards.
int AddAlbum(AlbumList& list, const AlbumRecord& record);
void ClearAlbums(AlbumList& list);
bool AlbumNameExists(const AlbumList& list, const QString& name);
int AlbumCount(const AlbumList& list);
// A copy of record i; an out-of-range index gives an empty record with listIndex -1.
AlbumRecord AlbumAt(const AlbumList& list, int index);
// Cuts the name to 80 characters in the record itself (so the album's folder is cut too), keeping it unique,
// and returns the record: what a listing does before an album is shown.
AlbumRecord CutAlbumNameForRow(AlbumList& list, int index);
// The album's cover in the grid's image list (-1: none yet).
void SetAlbumImageIndex(AlbumList& list, int index, int32_t imageIndex);
// The album was downloaded whole (the member folder's record holds it now).
void SetAlbumComplete(AlbumList& list, int index);

constexpr int ROW_NAME_CHARS = 80;

// The grid's texts as files and machine output hold them, whatever the interface's language: count "%4u" or
// "未知", remark by the first flag that applies.
QString CountText(int32_t count);
QString RemarkText(uint32_t flags);
// The grid's remark of an album: the site's remark, else "已忽略" for a notice album, else "已下载" for an
// album downloaded whole before.
QString RowRemarkText(const AlbumRecord& record);
QString CompleteRemarkText();
QString IgnoredRemarkText();
QString RemovedRemarkText();
// One of the texts above as the interface shows it.
QString ShownAlbumText(const QString& text);
