// The pool: downloads pictures, at most W at a time, handed out strictly in list order.
// One pool serves a whole download job: the next album's pictures queue behind the current album's, so no
// album waits for the previous one's last pictures. Every transfer goes through the process's one transfer
// loop (one connection per host), whose limit per host decides how many are in flight.
//
// One thread of the pool hands the pictures to the loop and takes their ends: it makes each picture's file,
// gives it its name when whole and counts it, many pictures at each wake-up, and no thread waits on a
// picture in flight. Another thread of the pool tells the counts to the job's events, so that a slow
// listener holds up no picture. A picture whose first try did not end it (a busy or refusing site, a failure,
// a second address) goes on in a helper thread of the pool, which waits and tries again as the fetch policy
// says.
#pragma once

#include "download/DownloadOnePicture.h"
#include "download/Picture.h"

#include <atomic>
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
    std::vector<PicResult> results;   // of each picture, in the order of pics
    std::vector<ArrivedFile> arrived; // of each picture that arrived, in the order of pics
    int position = 0;                 // 1-based among the job's albums, for the progress the host shows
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
    // Finishes what is handed in (nothing more after a stop) and waits for the pool's threads.
    ~DownloadPool();

    // False when the pool's threads could not be started for the pictures waiting.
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
    // Pictures handed in and not yet handed out; the most pictures the pool has out at once.
    size_t picturesWaiting() const;
    int workers() const { return m_maxWorkers; }
    // Waits until the oldest batch has settled (every picture done, or a stop and none in flight) and takes
    // it.
    std::shared_ptr<AlbumBatch> takeOldest();
    // The oldest batch when it has settled; nothing (at once) when it has not.
    std::shared_ptr<AlbumBatch> takeOldestIfSettled();

private:
    struct InFlight; // a picture handed out, its first try on the loop
    struct Ended;    // a picture that ended, to be counted

    void dispatch(); // the pool's thread
    void helpOut();  // a helper thread: the pictures whose first try did not end them
    // Takes the next picture out (the lock held); null when none waits.
    std::unique_ptr<InFlight> handOut();
    // The picture's first try goes to the loop; one that needs no request, or none could start, ends here.
    void begin(std::unique_ptr<InFlight> picture, std::vector<Ended>& ended);
    // The first try ended (on the pool's thread): the picture is done, or goes to a helper.
    void settleFirstTry(std::unique_ptr<InFlight> picture, std::vector<Ended>& ended);
    // To a helper; when none can start, done on this thread.
    void needHelp(std::unique_ptr<InFlight> picture);
    // The rest of the picture's tries, on a helper: as the fetch policy says, its other addresses too.
    Ended goOn(InFlight& picture);
    // The counts of ended pictures, with the lock held.
    void tally(std::vector<Ended>& ended);
    bool startDispatcher(); // false when the pool's thread could not start
    // Takes the oldest batch out (the caller holds the lock and knows there is one).
    std::shared_ptr<AlbumBatch> popOldest();
    bool hasWork() const;
    size_t waitingLocked() const; // picturesWaiting, the lock held
    bool settled(const AlbumBatch& b) const;
    bool stopping() const;
    // The pool's reporting thread: the counts of pictures that ended go to the job's events.
    void report();
    bool unreported() const; // the lock held
    // The counts of pictures that ended go to the job's events (called and returning with the lock held).
    void reportProgress(std::unique_lock<std::mutex>& guard);
    void busyNotice(int seconds);

    DownloadContext& m_job;
    const int m_maxWorkers;
    mutable std::mutex m_lock;
    std::condition_variable m_changed; // a batch may have settled
    std::condition_variable m_wake;    // the pool's thread: pictures ended, more to hand out, closing
    std::condition_variable m_helpWanted;
    std::condition_variable m_reportWanted;
    std::thread m_reporter;
    bool m_reporterQuit = false;
    std::deque<std::shared_ptr<AlbumBatch>> m_batches;
    std::thread m_dispatcher;
    bool m_started = false; // the pool's thread was started
    std::vector<std::thread> m_helpers;
    int m_helpersIdle = 0;
    bool m_helpersQuit = false;
    std::vector<std::unique_ptr<InFlight>> m_firstTriesEnded; // by the loop, for the pool's thread
    std::deque<std::unique_ptr<InFlight>> m_needHelp;
    int m_inFlight = 0; // handed out and not counted yet
    bool m_closing = false;
    // Busy-site waits are shown at most once a second, however many pictures wait.
    std::atomic<int64_t> m_lastBusyNoticeMs{0};
};
