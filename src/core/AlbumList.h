// One album found by a listing, and the album list the window owns.
#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

enum : uint32_t {
    ALBUM_ENCRYPTED = 0x01,
    ALBUM_PRIVATE = 0x02,
    ALBUM_FRIENDS_ONLY = 0x04,
    ALBUM_CODE = 0x80000000u,
};

struct AlbumRecord {
    QString strName;
    QString strUrl;
    QString strCoverUrl;
    QString strText3;
    QString strText4;
    int32_t nPicCount = -1;
    uint32_t nFlags = 0;
    int32_t nValue4 = 0;
    int32_t nValue5 = 0;
    int32_t nListIndex = 0;
    int32_t nImageIndex = -1;
    bool bComplete = false; // in the member folder's record of albums downloaded whole
};

// The list job adds records while a window may read them, so access is locked; readers get copies.
struct AlbumList {
    std::vector<std::unique_ptr<AlbumRecord>> records;
    int32_t nSelected = 0;
    mutable std::mutex lock;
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
// A copy of record i; an out-of-range index gives an empty record with nListIndex -1.
AlbumRecord AlbumAt(const AlbumList& list, int index);
// What every front end does before it shows a row: cut the name to 80 characters in the record itself
// (so the album's folder is cut too) and return the record.
AlbumRecord CutAlbumNameForRow(AlbumList& list, int index);
// The album's cover in the grid's image list (-1: none yet).
void SetAlbumImageIndex(AlbumList& list, int index, int32_t imageIndex);

constexpr int ROW_NAME_CHARS = 80;

// The grid's texts as files and machine output hold them, whatever the interface's language: count "%4u" or
// "未知", remark by the first flag that applies.
QString CountText(int32_t count);
QString RemarkText(uint32_t flags);
// The grid's remark of an album: the site's remark, else "已下载" for an album downloaded whole before.
QString RowRemarkText(const AlbumRecord& record);
QString CompleteRemarkText();
// One of the texts above as the interface shows it.
QString ShownAlbumText(const QString& text);
