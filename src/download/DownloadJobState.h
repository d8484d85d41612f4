// What one download job keeps while it runs: the picture list of the album being read, the names it gave,
// the pool's values and counts. The front end owns it beside the shared job state; after a job it still
// shows the last album as it ended up.
#pragma once

#include "core/JobHost.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>

class JobState;

// The picture list of the album being downloaded. The job thread fills it; workers get copies of entries.
struct PicList {
    QStringList addresses;   // an entry may hold a fallback address after "\r\n"
    QStringList fileNames;   // relative to albumFolder
    QStringList headerLines; // one request header line per picture, or empty for none
    QString albumFolder;     // ends in "/"

    // For the naming step, so that an album of thousands of like-named photos is named in linear time:
    // the file names taken (case-folded), and the last number given to each numbering base.
    QSet<QString> takenNames;
    QHash<QString, unsigned> lastNumber;
    // A page of the album could not be read: pictures are missing, so the album is not complete.
    bool pageFailed = false;
    // A password-protected album stayed locked: no password was given.
    bool leftLocked = false;

    void clearPictures() {
        pageFailed = false;
        leftLocked = false;
        addresses.clear();
        fileNames.clear();
        headerLines.clear();
        takenNames.clear();
        lastNumber.clear();
    }
};

// The current site's download values, copied when a job starts.
struct PoolCopies {
    uint16_t minSizeK = 0;
    uint16_t maxSizeK = 0;
    uint16_t threads = 5;
    uint16_t timeoutSec = 30;
    // A picture whose final file is already there (bigger than the minimum) is not fetched again.
    bool skipExisting = true;
};

struct DownloadJobState {
    DownloadJobState(JobState& state, JobHost& host) : state(state), host(host) {}

    JobState& state;
    JobHost& host;

    PicList picList;
    PoolCopies poolCopies;
    // Every picture path (case-folded) the job has planned so far, over all its albums: a picture never
    // replaces another picture of the same job. Touched by the job thread only.
    QSet<QString> jobFilePaths;
    // Told by an album's parser after each page (or group of original pages) whose pictures it added to
    // picList (job thread only), so that they can start while the rest is read.
    std::function<void()> picturesReady;

    // The final folder name of every album of the list (empty: no folder of its own), made unique in list
    // order, and what they were made from: the naming options and the number of albums.
    QStringList albumFolderNames;
    QByteArray albumFolderNamesKey;

    // Counts for the progress the host shows.
    std::atomic<uint32_t> doneCount{0}; // pictures of the last album to finish a picture that ended
    std::atomic<int> picturesFound{0};  // over the job
    std::atomic<int> picturesDone{0};   // over the job
    std::atomic<int> albumsSelected{0}; // albums the job downloads
    std::atomic<int> albumsDone{0};     // albums that ended
    std::atomic<int> albumPosition{0};  // the album being read, 1-based among the job's albums
    int64_t bytesAtStart = 0;

    // The album's folder for the naming step and for the window's "打开".
    void setAlbumFolder(const QString& folder);
    // The counts for the host at a step of an album, with the job's own counts filled in.
    DownloadProgress progress(DownloadProgress::Step step, int albumPictures, int albumDone = 0) const;
};
