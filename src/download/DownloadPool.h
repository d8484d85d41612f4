// The worker pool: downloads pictures, at most W at a time, handed out strictly in list order.
// One pool serves a whole download job: the next album's pictures queue behind the current album's, so no
// album waits for the previous one's last pictures. Every worker's transfers go through the process's one
// transfer loop (one connection per host), whose limit per host decides how many are in flight; a worker
// waits on its picture only.
#pragma once

#include "download/DownloadOnePicture.h"
#include "download/Picture.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class DownloadContext;

// One album's pictures, copied as they are handed to the pool.
struct AlbumBatch {
    AlbumPictures pics;
    std::vector<PicResult> results; // of each picture, in the order of pics
    int position = 0;               // 1-based among the job's albums, for the progress the host shows
    int total = 0;
    int next = 0;    // the next index to hand out
    int done = 0;    // finished, successful or not
    int failed = 0;  // finished without the picture (size refusals and stops are not failures)
    int stopped = 0; // cut by a stop
    int removed = 0; // of the failed, the ones the photo host no longer has
    // False when a stop cut the reading of the album's pages: pictures may be missing from the batch.
    bool collectedWhole = true;
    // The count last reported (it never goes back); the batch settles once its last count was reported.
    int shown = 0;
    // False while the album's pages are still being read: pictures are appended and already handed out,
    // and the batch cannot settle.
    bool sealed = true;
    std::chrono::steady_clock::time_point started;
};

class DownloadPool {
public:
    DownloadPool(DownloadContext& job, int workers);
    ~DownloadPool(); // stops handing out and waits for the workers

    // False when no worker thread could be started for the pictures waiting.
    bool submit(const std::shared_ptr<AlbumBatch>& batch);
    // For a batch submitted unsealed: one more picture of the album's folder (after the ones there), then
    // the end of the album.
    bool append(const std::shared_ptr<AlbumBatch>& batch, const QString& folder, const Picture& picture);
    // The album's pages are read: what they left (a page failed, the items they held) goes with the batch.
    void seal(const std::shared_ptr<AlbumBatch>& batch, const AlbumPictures& pics);
    // An unsealed batch that got no picture leaves the pool; one whose pictures could not start counts
    // them as failed (no history for it).
    void discard(const std::shared_ptr<AlbumBatch>& batch);
    void abandon(const std::shared_ptr<AlbumBatch>& batch);
    // Batches handed in and not yet taken back by takeOldest.
    size_t unsettled() const;
    // Pictures handed in and not yet handed out to a worker; the most workers the pool runs.
    size_t picturesWaiting() const;
    int workers() const { return m_maxWorkers; }
    // Waits until the oldest batch has settled (every picture done, or a stop and none in flight) and takes
    // it.
    std::shared_ptr<AlbumBatch> takeOldest();
    // The oldest batch when it has settled; nothing (at once) when it has not.
    std::shared_ptr<AlbumBatch> takeOldestIfSettled();

private:
    void work();
    // Takes the oldest batch out (the caller holds the lock and knows there is one).
    std::shared_ptr<AlbumBatch> popOldest();
    bool startWorkers(); // as many as pictures wait, up to the maximum; false when none runs
    bool hasWork() const;
    size_t waitingLocked() const; // picturesWaiting, the lock held
    bool settled(const AlbumBatch& b) const;
    bool stopping() const;
    // The counts of pictures that ended go to the job's events (called and returning with the lock held).
    void reportProgress(std::unique_lock<std::mutex>& guard);

    DownloadContext& m_job;
    const int m_maxWorkers;
    mutable std::mutex m_lock;
    bool m_reporting = false; // a worker is reporting counts
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<AlbumBatch>> m_batches;
    std::vector<std::thread> m_threads;
    bool m_closing = false;
    // Busy-site waits are shown at most once a second, however many workers wait.
    std::atomic<int64_t> m_lastBusyNoticeMs{0};
};
