// What the download job reports while it runs, and the values it reports. Every event does nothing unless a
// sink wants it; the pool's workers call progress from their own threads.
#pragma once

#include "core/JobTexts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// The counts of a download as they change, beside the text that shows them: a front end that shows progress
// its own way (the command line's progress line) reads these, never the text.
struct DownloadProgress {
    enum class Step : uint8_t {
        AlbumStarted,    // the job began reading the next album
        PictureFound,    // the naming step took another picture of the album being read
        PicturesStarted, // an album's first pictures went to the pool
        PictureDone,     // a picture of the pool ended, arrived or not
        AlbumWaits,      // a protected album waits for its question's answer; the job goes on meanwhile
        JobEnded,        // the last album is done: the text sums up failures and skipped videos
    };
    Step step = Step::PictureFound;
    int albumPosition = 0; // the album the step is about: 1-based among the job's albums (0: none)
    int albumPictures = 0; // of the album the step is about: pictures found so far, or handed to the pool
    int albumDone = 0;     // of those, the ones that ended
    int albumItems = 0;    // of the album being read: items its pages held so far, those left out included
    int jobPictures = 0;   // over the whole job: pictures found so far
    int jobDone = 0;       // pictures that ended
    int jobAlbums = 0;     // albums the job downloads
    int jobAlbumsDone = 0; // of those, the ones that ended (see AlbumOutcome)
    int64_t jobBytes = 0;  // body bytes received
};

// How one album of a download ended; every album the job began ends in exactly one of these, in job order.
struct AlbumOutcome {
    enum class End : uint8_t {
        Complete,  // every page read and every picture arrived (or none was new)
        Failed,    // pictures or pages failed: the album has no history, so the next run fetches them again
        Protected, // password-protected and left locked: no password was given
        Stopped,   // a stop came before the album was whole
        Removed,   // the site says the album no longer exists: counted apart, never asked for again
    };
    // Why an album failed, for the window's state cell and the retry: a removed album stays removed.
    enum class Cause : uint8_t {
        None,
        Removed,         // the site says the album no longer exists
        PageUnreadable,  // an album page could not be read
        PageEmpty,       // the first page showed no item though the listing counted some
        FewerThanListed, // the pages held fewer items than the listing counted
        PicturesFailed,  // pictures did not arrive
        PicturesRemoved, // every picture that did not arrive the photo host no longer has
        NotWritten,      // a file could not be written
    };
    End end = End::Complete;
    Cause cause = Cause::None;
    QString causeDetail;   // the whole cause as the job words it (address and reason)
    int albumIndex = -1;   // the album's place in the listing (AlbumRecord::listIndex)
    int position = 0;      // 1-based among the job's albums
    int pictures = 0;      // handed on: downloaded, or written to the download-manager lists
    int failed = 0;        // of those, the ones that did not arrive
    int arrived = 0;       // of those, the ones whose file is there at the end (fetched now or earlier)
    QString folder;        // the album's folder, ends in "/"
    QStringList files;     // the album's pictures as they ended up (after the format fix), relative to folder
    bool recorded = false; // the member folder's record now holds the album as downloaded whole
    // Complete with fewer items than the list counted: a second reading of its pages held the same items, so
    // the list's count (this) was out of date; -1 otherwise.
    int countedOnList = -1;
    int pageItems = -1; // then: the items its pages held
};

// A download began: its albums (places in the listing, in job order) with the picture counts the listing gave
// them (-1: not known), and the member folder.
struct DownloadStart {
    QList<int> albums;
    QList<int> listedCounts;
    QString memberFolder;
};

// A download ended.
struct DownloadEnd {
    bool stopped = false;
    int failedPictures = 0;
    QString folderToOpen; // with the option "打开文件夹" and pictures handed on: the folder to show
};

class DownloadEvents : public virtual JobTexts {
public:
    // Started (its member folder is there), its counts, each album's end, the pool's end after an album
    // (seconds it ran, pictures it had), the job's end.
    virtual void downloadStarted(const DownloadStart& start) { (void)start; }
    // Albums the job took after it started (its albums came while the list was read), in job order after
    // those before; memberFolder is left empty.
    virtual void albumsAdded(const DownloadStart& more) { (void)more; }
    virtual void progress(const DownloadProgress& progress, const QString& text) {
        (void)progress, (void)text;
    }
    // The album at this place (1-based among the job's albums) goes into this folder, which is there now.
    virtual void albumFolderReady(int position, const QString& folder) { (void)position, (void)folder; }
    virtual void albumFinished(const AlbumOutcome& outcome) { (void)outcome; }
    virtual void poolFinished(int seconds, int pictures) { (void)seconds, (void)pictures; }
    virtual void downloadEnded(const DownloadEnd& end) { (void)end; }
};
