// What a download run did, for the summary at its end (text on standard error, or a JSON line) and its
// exit status.
#pragma once

#include "core/DownloadEvents.h"

#include <QList>
#include <QStringList>

#include <cstdint>

struct DownloadSummary {
    bool ranToEnd = false;      // the job was not stopped and could start
    bool listCutShort = false;  // a list page after the first could not be read
    int albums = 0;             // selected and in the list
    QList<AlbumOutcome> ended;  // the albums that ended, in job order
    QStringList failedPictures; // address and cause of each failure
    int videosSkipped = 0;
    int videosFetched = 0;
    int bigCopiesTaken = 0;  // originals that did not arrive, replaced by their big copy
    int picturesRemoved = 0; // of the failed pictures, the ones the photo host no longer has
    int64_t bytes = 0;
    double seconds = 0, downloadSeconds = 0;

    int albumsThatEnded(AlbumOutcome::End end) const;
    int picturesHandedOn() const;
    // Of those, the ones whose file is there at the end (a stop leaves some unfetched).
    int picturesArrived() const;
    int exitStatus() const;
};

// The summary lines on standard error; verbose lists every failure.
void PrintSummary(const DownloadSummary& summary, bool verbose);
