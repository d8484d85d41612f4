// One album's pictures as its pages are read: an album-page reader hands each item it finds to the collector,
// which gives the album its folder with the first picture (the one the member folder's record bound to it, or
// a free one), names each picture (a picture the record knows keeps its file and, when that file is whole, is
// not asked for again), reports the count and keeps the side files; the job hands the pictures on to the pool
// after each page.
#pragma once

#include "core/MemberRecord.h"
#include "download/Picture.h"
#include "download/PictureNaming.h"

#include <QString>

#include <functional>
#include <optional>

class DownloadContext;
struct AlbumRecord;

class AlbumCollector {
public:
    // folderName: the folder the album would get under the member folder (empty: none of its own) unless
    // the record bound another to it. position: 1-based in the job.
    AlbumCollector(DownloadContext& job, const AlbumRecord& album, const QString& folderName, int position);

    DownloadContext& job;
    const AlbumRecord& album;
    const int position;

    // What a page that asks for the album's password leads to.
    enum class LockAnswer {
        AskNow,   // ask, and wait for the answer
        PutAside, // stop reading: the job asks beside its work (see waitsAt)
        Unlock,   // answered Yes and the login browser closed: read the page again
        Leave,    // answered No: the album stays locked
    };
    LockAnswer lockAnswer = LockAnswer::AskNow;
    // The first page asked for the password: true when the album is to be read on. Asks, puts aside or
    // leaves it locked as lockAnswer says.
    bool unlockAt(const QString& pageUrl);

    // An item of the album's pages: every one counts, those left out too.
    void noteItem(const QString& key = {}) {
        ++m_pictures.itemsSeen;
        if (!key.isEmpty()) m_pictures.itemKeys.append(key);
    }
    // Hands a found picture on under its name; the album's first one gives it its folder. The album ends
    // here (see ended) at the picture its last complete download began with, with the option "跳过已下载".
    void add(Picture picture);
    // Reading the album is over: a stop, or the picture its last complete download began with.
    bool ended() const;
    // A page's pictures are all added: they may start while the rest is read.
    void pageDone();
    std::function<void()> onPicturesReady;
    // The description file "相册描述.txt", written once the album's folder is there.
    void setDescription(const QString& text);
    // A page of the album could not be read (a stop is no failure).
    void notePageFailed(const QString& url, const QString& cause);
    void noteLeftLocked(bool locked) { m_pictures.leftLocked = locked; }
    void noteRemoved() { m_pictures.removed = true; }
    // The album's first page held no item though the listing showed some: a failure of its own.
    void notePageEmpty(const QString& url);

    // The album's folder was made (a picture was found).
    bool folderMade() const { return m_folderReady; }
    const AlbumPictures& pictures() const { return m_pictures; }
    AlbumPictures& pictures() { return m_pictures; }

private:
    void prepareFolder(const Picture& first);
    // The pictures found so far, and the items seen, to the events.
    void reportFound();
    // The first folder name from m_folderName on that no other album owns and that holds nothing of another.
    QString freeFolder(const Picture& first) const;
    void name(Picture& picture, const QString& composed);

    QString m_folderName;
    AlbumPictures m_pictures;
    AlbumFileNames m_names;
    bool m_folderReady = false;
    bool m_ownFolder = false;   // the folder is the album's alone (not the member folder shared by all)
    bool m_freshFolder = false; // and this run made it: no file of an earlier run is in it
    QString m_newest;           // the first picture of the album's last complete download
    QString m_description;
    // Read from the record at the album's first picture, not once for each: the files it knows of the
    // album, and in the album's own folder the names its files hold there (the member folder shared by
    // every album may hold very many: it is asked picture by picture).
    std::optional<QHash<QString, RecordedFile>> m_knownFiles;
    std::optional<QMultiHash<QString, std::pair<QString, QString>>> m_namesInFolder;
};

// BOM FF FE and the text as UTF-16LE, no line end added.
void WriteUnicodeTextFile(const QString& path, const QString& text);
