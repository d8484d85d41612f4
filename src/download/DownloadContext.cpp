/*
 * Keeps one job's running totals and turns them into progress snapshots, while failure texts
 * gather in a list behind a lock.
 */
#include "download/DownloadContext.h"

#include "net/HttpFetch.h"

// The received-byte count is read here as a baseline, so 5000 now and 7500 later is shown as 2500
// for this job.
DownloadContext::DownloadContext(const DownloadRequest& request, DownloadEvents& events,
                                 JobQuestions& questions, StopToken stop)
    : request(request), options(request.options), events(events), questions(questions), stop(std::move(stop)),
      albumsKnown(static_cast<int>(request.albums.size())), albumsListed(request.albumsListed),
      m_bytesAtStart(NetBytesReceived()) {}

void DownloadContext::busyWait(int seconds) {
    events.detailChanged(BusyWaitText(seconds));
}

DownloadProgress DownloadContext::progress(DownloadProgress::Step step, int albumPictures,
                                           int albumDone) const {
    // Each counter is loaded on its own, so the numbers may come from slightly different moments.
    DownloadProgress p;
    p.step = step;
    p.albumPosition = albumPosition.load();
    p.albumPictures = albumPictures;
    p.albumDone = albumDone;
    p.jobPictures = picturesFound.load();
    p.jobDone = picturesDone.load();
    p.jobAlbums = albums();
    p.jobAlbumsDone = albumsDone.load();
    p.jobBytes = NetBytesReceived() - m_bytesAtStart;
    return p;
}

// Repeats are kept, and the final summary counts every entry as one failure.
void DownloadContext::noteFailure(const QString& addressAndCause) {
    std::lock_guard guard(m_lock);
    m_failures.append(addressAndCause);
}

QStringList DownloadContext::failures() const {
    std::lock_guard guard(m_lock);
    // Returns a copy, so callers read it without the lock.
    return m_failures;
}
