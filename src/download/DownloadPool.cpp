/*
 * Queues whole albums and downloads their pictures through several threads that share m_lock.
 * dispatch hands out what submit and append put in and starts each first try on the transfer loop;
 * its end comes back through m_firstTriesEnded, and what it left unfinished goes to helpOut
 * through m_needHelp. tally then raises the batch's done, the reporting thread brings shown up to
 * it, and the batch can settle and be taken, oldest first. A batch submitted unsealed needs seal
 * before it can settle.
 */
#include "download/DownloadPool.h"

#include "base/DebugLog.h"
#include "core/DownloadEvents.h"
#include "download/DownloadContext.h"
#include "download/DownloadOnePicture.h"
#include "net/FetchTry.h"
#include "net/HttpFetch.h"
#include "net/TransferLoop.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>
#include <system_error>

struct DownloadPool::InFlight {
    std::shared_ptr<AlbumBatch> batch;
    int index = 0;
    // The batch may still grow: a copy of its own picture.
    Picture picture;
    QString folder;
    std::optional<FetchRequest> request;
    std::unique_ptr<FetchTry> first; // after the request: it refers to it
    FetchResult firstResult;
};

struct DownloadPool::Ended {
    std::shared_ptr<AlbumBatch> batch;
    int index = 0;
    PicResult result = PicResult::Failed;
    bool removed = false;
    ArrivedFile arrived;
};

namespace {

constexpr auto kStopLook = std::chrono::milliseconds(50); // a stop is a flag, not a notification

} // namespace

// A worker count of 0 or less becomes 1; with 0 the test m_inFlight < m_maxWorkers would never
// pass and no picture would go out.
DownloadPool::DownloadPool(DownloadContext& job, int workers)
    : m_job(job), m_maxWorkers(std::max(1, workers)) {}

bool DownloadPool::stopping() const {
    return m_job.stopping();
}

// The order of the joins matters. The dispatcher goes first, while helpers still run, because it
// leaves only at m_inFlight 0 and helpers bring that number down; after it nothing adds to
// m_helpers, so the loop below reads it without the lock. The reporter goes last, since the others
// produce counts for it.
DownloadPool::~DownloadPool() {
    {
        std::lock_guard guard(m_lock);
        m_closing = true;
    }
    m_wake.notify_all();
    // The pool's thread ends once every picture handed out was counted, the helpers' too.
    if (m_dispatcher.joinable()) m_dispatcher.join();
    {
        std::lock_guard guard(m_lock);
        m_helpersQuit = true;
    }
    m_helpWanted.notify_all();
    for (std::thread& t : m_helpers)
        t.join();
    {
        std::lock_guard guard(m_lock);
        m_reporterQuit = true; // once every count is told
    }
    m_reportWanted.notify_all();
    if (m_reporter.joinable()) m_reporter.join();
}

bool DownloadPool::hasWork() const {
    for (const auto& b : m_batches)
        if (b->next < b->total) return true;
    return false;
}

// Nothing handed out may be open (done == next); pictures never handed out are accepted only after
// a stop or when no dispatcher was started. With total 10 and next, done and shown at 4, a sealed
// batch settles after a stop but otherwise waits for the other 6.
bool DownloadPool::settled(const AlbumBatch& b) const {
    // The last count is reported first: the album's end texts never come before its progress.
    return b.sealed && b.done == b.next && b.shown >= b.done &&
           (b.next == b.total || stopping() || !m_started);
}

// Called with the lock held. With no picture waiting it starts nothing and still returns true. If
// the reporter starts but the dispatcher does not, the joinable test keeps the running reporter at
// the next attempt: assigning over a joinable std::thread would end the process.
bool DownloadPool::startDispatcher() {
    if (!m_started && waitingLocked() > 0) {
        try {
            if (!m_reporter.joinable()) m_reporter = std::thread([this] { report(); });
            m_dispatcher = std::thread([this] { dispatch(); });
            m_started = true;
        } catch (const std::system_error&) {
            return false;
        }
    }
    m_wake.notify_one();
    return true;
}

bool DownloadPool::submit(const std::shared_ptr<AlbumBatch>& batch) {
    std::lock_guard guard(m_lock);
    batch->total = static_cast<int>(batch->pics.pictures.size());
    batch->results.assign(batch->pics.pictures.size(), PicResult::Pending);
    batch->arrived.assign(batch->pics.pictures.size(), ArrivedFile{});
    batch->started = std::chrono::steady_clock::now();
    m_batches.push_back(batch);
    return startDispatcher() && (batch->total == 0 || m_started);
}

// pictures, results and arrived grow in step, because tally uses one index for all three. A failed
// start is tried again at the next append.
bool DownloadPool::append(const std::shared_ptr<AlbumBatch>& batch, const QString& folder,
                          const Picture& picture) {
    std::lock_guard guard(m_lock);
    batch->pics.folder = folder;
    batch->pics.pictures.push_back(picture);
    batch->results.push_back(PicResult::Pending);
    batch->arrived.push_back(ArrivedFile{});
    batch->total = static_cast<int>(batch->pics.pictures.size());
    return startDispatcher();
}

void DownloadPool::discard(const std::shared_ptr<AlbumBatch>& batch) {
    {
        std::lock_guard guard(m_lock);
        // A picture already handed out will still be counted, and only queued batches are looked
        // at for progress, so such a batch stays.
        if (batch->next != 0) return;
        std::erase(m_batches, batch);
    }
    m_changed.notify_all();
}

void DownloadPool::abandon(const std::shared_ptr<AlbumBatch>& batch) {
    std::lock_guard guard(m_lock);
    batch->failed += batch->total - batch->next;
}

// Takes over single fields, not all of pics: the pictures appended so far are what results,
// arrived and the pictures in flight index, and must stay.
void DownloadPool::seal(const std::shared_ptr<AlbumBatch>& batch, const AlbumPictures& pics) {
    {
        std::lock_guard guard(m_lock);
        batch->pics.pageFailed = pics.pageFailed;
        batch->pics.itemsSeen = pics.itemsSeen;
        batch->pics.itemKeys = pics.itemKeys;
        batch->pics.endedAtKnown = pics.endedAtKnown;
        batch->pics.recordProblem = pics.recordProblem;
        batch->collectedWhole = !stopping();
        batch->sealed = true;
    }
    m_changed.notify_all();
}

size_t DownloadPool::unsettled() const {
    std::lock_guard guard(m_lock);
    return m_batches.size();
}

size_t DownloadPool::picturesWaiting() const {
    std::lock_guard guard(m_lock);
    return waitingLocked();
}

size_t DownloadPool::waitingLocked() const {
    size_t waiting = 0;
    for (const auto& b : m_batches)
        waiting += size_t(std::max(0, b->total - b->next));
    return waiting;
}

// Null at once when nothing is queued. A stop does not release an unsealed batch, so seal must
// come even then or this keeps waiting.
std::shared_ptr<AlbumBatch> DownloadPool::takeOldest() {
    std::unique_lock guard(m_lock);
    if (m_batches.empty()) return nullptr;
    while (!settled(*m_batches.front()))
        m_changed.wait_for(guard, kStopLook);
    return popOldest();
}

std::shared_ptr<AlbumBatch> DownloadPool::takeOldestIfSettled() {
    std::lock_guard guard(m_lock);
    if (m_batches.empty() || !settled(*m_batches.front())) return nullptr;
    return popOldest();
}

std::shared_ptr<AlbumBatch> DownloadPool::popOldest() {
    auto b = m_batches.front();
    m_batches.pop_front();
    return b;
}

// Each picture given out raises m_inFlight and must reach tally exactly once, or dispatch never
// ends. Used-up batches are passed over, so a later album starts while an earlier one still has
// pictures in flight.
std::unique_ptr<DownloadPool::InFlight> DownloadPool::handOut() {
    for (const auto& b : m_batches) {
        if (b->next >= b->total) continue;
        auto p = std::make_unique<InFlight>();
        p->batch = b;
        p->index = b->next++;
        p->picture = b->pics.pictures[size_t(p->index)];
        p->folder = b->pics.folder;
        ++m_inFlight;
        return p;
    }
    return nullptr;
}

void DownloadPool::dispatch() {
    std::vector<std::unique_ptr<InFlight>> firstEnds, toBegin;
    std::vector<Ended> ended;
    std::unique_lock guard(m_lock);
    const auto ready = [this] {
        if (!m_firstTriesEnded.empty()) return true;
        // Work left in the queue must not count after a stop: none of it is handed out, and the
        // loop would spin until the last picture ended.
        if (stopping()) return m_inFlight == 0;
        if (m_inFlight < m_maxWorkers && hasWork()) return true;
        return m_closing && m_inFlight == 0;
    };
    for (;;) {
        m_wake.wait_for(guard, kStopLook, ready);
        firstEnds.swap(m_firstTriesEnded);
        // Handed out in list order while there is room; a stop hands out nothing more.
        while (!stopping() && m_inFlight < m_maxWorkers)
            if (auto p = handOut())
                toBegin.push_back(std::move(p));
            else
                break;
        if (firstEnds.empty() && toBegin.empty()) {
            // m_inFlight includes the pictures with helpers, so 0 means those were counted too.
            // Closing alone does not end the loop while pictures wait; a stop does.
            if (m_inFlight == 0 && (stopping() || (m_closing && !hasWork()))) break;
            continue;
        }
        // The lock has to go here: needHelp and the callback given to start lock m_lock
        // themselves.
        guard.unlock();
        // The ends first: their files get their names before new ones are made.
        for (auto& p : firstEnds)
            settleFirstTry(std::move(p), ended);
        firstEnds.clear();
        {
            const LoopBatch together; // the loop wakes once for them all
            for (auto& p : toBegin)
                begin(std::move(p), ended);
        }
        toBegin.clear();
        guard.lock();
        tally(ended);
    }
    guard.unlock();
    m_changed.notify_all();
}

void DownloadPool::begin(std::unique_ptr<InFlight> p, std::vector<Ended>& ended) {
    if (PictureStillThere(p->picture, p->folder)) {
        ended.push_back(Ended{p->batch, p->index, PicResult::AlreadyThere, false, {}});
        return;
    }
    // A site's busy wait holds the try in the loop until the wait is over.
    p->request.emplace(PictureRequest(p->picture, p->folder, m_job.options, m_job.stopFlag()));
    p->first = std::make_unique<FetchTry>(*p->request);
    // The callback may queue this pointer before release is reached below, so two owners can hold
    // it briefly. That works only because m_firstTriesEnded is emptied by this same thread, after
    // begin has returned.
    InFlight* const raw = p.get();
    const bool started = p->first->start([this, raw] {
        std::lock_guard guard(m_lock);
        m_firstTriesEnded.emplace_back(raw);
        m_wake.notify_one();
    });
    if (!started) {
        settleFirstTry(std::move(p), ended);
        return;
    }
    (void)p.release(); // the loop's until it ends: it comes back through m_firstTriesEnded
}

void DownloadPool::settleFirstTry(std::unique_ptr<InFlight> p, std::vector<Ended>& ended) {
    p->firstResult = p->first->finish();
    p->first.reset();
    // Tested before the stop, so a picture that came whole counts as Arrived even when a stop is
    // set by now.
    if (FirstTryEnds(*p->request, p->firstResult)) {
        ended.push_back(Ended{p->batch, p->index, PicResult::Arrived, false, ArrivedFileOf(p->firstResult)});
        return;
    }
    if (stopping()) { // what a stop cut short needs no helper to say so
        ended.push_back(Ended{p->batch, p->index, PicResult::Stopped, false, {}});
        return;
    }
    needHelp(std::move(p));
}

// m_helpersIdle counts helpers that hold no picture, and helpOut lowers it as it takes one, so
// queue and count shrink together. Two pictures waiting with one idle helper start one more, if
// the limit allows.
void DownloadPool::needHelp(std::unique_ptr<InFlight> p) {
    std::unique_lock guard(m_lock);
    m_needHelp.push_back(std::move(p));
    // A helper for each picture that waits for one, up to the pool's size.
    while (m_needHelp.size() > size_t(m_helpersIdle) && int(m_helpers.size()) < m_maxWorkers) {
        try {
            m_helpers.emplace_back([this] { helpOut(); });
            ++m_helpersIdle; // counted before it runs: the next picture does not start another for it
        } catch (const std::system_error&) {
            break;
        }
    }
    if (!m_helpers.empty()) {
        m_helpWanted.notify_one();
        return;
    }
    // No helper could start: this thread does the helper's work.
    std::unique_ptr<InFlight> own = std::move(m_needHelp.back());
    m_needHelp.pop_back();
    guard.unlock();
    std::vector<Ended> ended{goOn(*own)};
    own.reset();
    guard.lock();
    tally(ended);
}

DownloadPool::Ended DownloadPool::goOn(InFlight& p) {
    QString failure;
    bool tookBigCopy = false, removed = false;
    ArrivedFile arrived;
    const PicResult result = DownloadOnePicture(
        p.picture, p.folder, m_job.options, m_job.stopFlag(), &failure,
        [this](int seconds) { busyNotice(seconds); }, &tookBigCopy, &removed, &p.firstResult, &arrived);
    if (tookBigCopy) ++m_job.bigCopiesTaken;
    // Kept for failures only, so the removed count stays a part of the failed one.
    removed = removed && result == PicResult::Failed;
    if (removed) ++m_job.picturesRemoved;
    if (result == PicResult::Failed) m_job.noteFailure(failure);
    return Ended{p.batch, p.index, result, removed, std::move(arrived)};
}

void DownloadPool::helpOut() {
    std::unique_lock guard(m_lock);
    for (;;) {
        m_helpWanted.wait(guard, [this] { return !m_needHelp.empty() || m_helpersQuit; });
        // The quit flag is obeyed only once the queue is empty, so no queued picture is left
        // uncounted.
        if (m_needHelp.empty()) break;
        std::unique_ptr<InFlight> p = std::move(m_needHelp.front());
        m_needHelp.pop_front();
        --m_helpersIdle;
        guard.unlock();
        std::vector<Ended> ended{goOn(*p)};
        p.reset();
        guard.lock();
        tally(ended);
        ++m_helpersIdle;
        // tally does not signal m_wake, and the dispatcher may be waiting for the room this
        // picture left.
        m_wake.notify_one();
    }
}

void DownloadPool::tally(std::vector<Ended>& ended) {
    if (ended.empty()) return;
    for (Ended& e : ended) {
        AlbumBatch& batch = *e.batch;
        batch.results[size_t(e.index)] = e.result;
        batch.arrived[size_t(e.index)] = std::move(e.arrived);
        // A video counts once its file is there: one whose every copy failed is a failure only.
        if (batch.pics.pictures[size_t(e.index)].video &&
            (e.result == PicResult::Arrived || e.result == PicResult::AlreadyThere))
            ++m_job.videosFetched;
        if (e.result == PicResult::Failed) ++batch.failed;
        if (e.removed) ++batch.removed;
        if (e.result == PicResult::Stopped) ++batch.stopped;
        ++batch.done;
        ++m_job.picturesDone;
        --m_inFlight;
    }
    ended.clear();
    m_reportWanted.notify_one();
    m_changed.notify_all();
}

bool DownloadPool::unreported() const {
    for (const auto& b : m_batches)
        if (b->done > b->shown) return true;
    return false;
}

void DownloadPool::report() {
    std::unique_lock guard(m_lock);
    for (;;) {
        m_reportWanted.wait(guard, [this] { return m_reporterQuit || unreported(); });
        if (!unreported()) break;
        reportProgress(guard);
        m_changed.notify_all(); // a batch settles once its last count was told
    }
}

void DownloadPool::busyNotice(int seconds) {
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    int64_t last = m_lastBusyNoticeMs.load();
    // With last at 5000, a call at 5400 is dropped and one at 6000 passes. If two threads both
    // read 5000, the exchange succeeds for the first alone, so one notice goes out.
    if (now - last >= 1000 && m_lastBusyNoticeMs.compare_exchange_strong(last, now)) m_job.busyWait(seconds);
}

void DownloadPool::reportProgress(std::unique_lock<std::mutex>& guard) {
    // Reported without the lock: the pool goes on with its pictures meanwhile, and what ended while it
    // reported is reported next, newest count only, so an album's counts never go back.
    for (;;) {
        std::shared_ptr<AlbumBatch> batch;
        for (const auto& b : m_batches)
            if (b->done > b->shown) {
                batch = b;
                break;
            }
        if (!batch) break;
        // Copied with the lock held, since both can change during the event call; batch itself is
        // a shared_ptr, which keeps the album alive meanwhile.
        const int now = batch->done, total = batch->total;
        DownloadProgress p = m_job.progress(DownloadProgress::Step::PictureDone, total, now);
        p.albumPosition = batch->position; // albums download side by side
        guard.unlock();
        m_job.events.progress(
            p, QCoreApplication::translate("DownloadPool", "已下载%1/%2......").arg(now).arg(total));
        guard.lock();
        // Set to what was told, not to done: if 3 was told and done is 5 by now, the next round
        // tells 5 and skips 4.
        batch->shown = std::max(batch->shown, now);
    }
}
