// One album's pictures as its pages are read: an album-page reader hands each picture it finds to the
// collector, which makes the album's folder with the first one, names it, reports the count and keeps the
// side files; the job hands the pictures on to the pool after each page.
#pragma once

#include "download/Picture.h"
#include "download/PictureNaming.h"

#include <QString>

#include <functional>

class DownloadContext;
struct AlbumRecord;

class AlbumCollector {
public:
    // folderName: the album's own folder under the member folder (empty: none). position: 1-based in the job.
    AlbumCollector(DownloadContext& job, const AlbumRecord& album, const QString& folderName, int position);

    DownloadContext& job;
    const AlbumRecord& album;
    const int position;

    // Hands a found picture on under a unique name; the album's first one makes its folder. The album ends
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

    // The album's folder was made (a picture was found).
    bool folderMade() const { return m_folderReady; }
    const AlbumPictures& pictures() const { return m_pictures; }
    AlbumPictures& pictures() { return m_pictures; }

private:
    void prepareFolder();

    AlbumPictures m_pictures;
    AlbumFileNames m_names;
    bool m_folderReady = false;
    bool m_reachedKnown = false;
    QString m_newest; // the first picture of the album's last complete download
    QString m_description;
};

// BOM FF FE and the text as UTF-16LE, no line end added.
void WriteUnicodeTextFile(const QString& path, const QString& text);
