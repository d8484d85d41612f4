// What every step of one download shares while it runs: the request, where it reports and asks, the stop, the
// counts for the progress it shows, and what it gathers for its result.
#pragma once

#include "core/DownloadEvents.h"
#include "core/StopToken.h"
#include "download/DownloadRequest.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <mutex>

class JobQuestions;
class MemberRecord;

class DownloadContext {
public:
    DownloadContext(const DownloadRequest& request, DownloadEvents& events, JobQuestions& questions,
                    StopToken stop);

    const DownloadRequest& request;
    const DownloadOptions& options;
    DownloadEvents& events;
    JobQuestions& questions;
    const StopToken stop;

    // The member folder as the job made it (trimmed, ending in "/"): the albums' folders go under it.
    QString memberFolder;
    // The member folder's record (job thread only); null when it could not be opened.
    MemberRecord* record = nullptr;

    bool stopping() const { return stop.stopRequested(); }
    const std::atomic<uint8_t>* stopFlag() const { return stop.flag(); }
    // Reports a busy site's wait.
    void busyWait(int seconds);

    // Counts for the progress the front end shows.
    std::atomic<int> picturesFound{0}; // over the job
    std::atomic<int> picturesDone{0};  // over the job
    std::atomic<int> albumsDone{0};    // albums that ended
    std::atomic<int> albumPosition{0}; // the album being read, 1-based among the job's albums
    // The job's albums known so far (all of them unless a feed still brings more), and the listing's count
    // (the "?7" naming escape) once known.
    std::atomic<int> albumsKnown{0};
    std::atomic<int> albumsListed{0};
    int albums() const { return albumsKnown.load(); }
    // The counts at a step of an album, with the job's own counts filled in.
    DownloadProgress progress(DownloadProgress::Step step, int albumPictures, int albumDone = 0) const;

    // Every picture path (case-folded) the job has planned so far, over all its albums: a picture never
    // replaces another picture of the same job. Touched by the job thread only.
    QSet<QString> plannedPaths;

    // A picture or page that did not arrive: its address and cause.
    void noteFailure(const QString& addressAndCause);
    QStringList failures() const;
    std::atomic<int> videosSkipped{0};
    std::atomic<int> videosFetched{0};   // arrived (or written to the download-manager lists)
    std::atomic<int> bigCopiesTaken{0};  // originals that did not arrive, replaced by their big copy
    std::atomic<int> picturesRemoved{0}; // failed: the photo host no longer has them

private:
    int64_t m_bytesAtStart = 0;
    mutable std::mutex m_lock;
    QStringList m_failures;
};
