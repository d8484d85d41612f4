#include "download/DownloadPool.h"

#include "base/DebugLog.h"
#include "core/DownloadEvents.h"
#include "download/DownloadContext.h"
#include "download/DownloadOnePicture.h"
#include "net/HttpFetch.h"

#include <QCoreApplication>

#include <algorithm>
#include <system_error>

DownloadPool::DownloadPool(DownloadContext& job, int workers)
    : m_job(job), m_maxWorkers(std::max(1, workers)) {}

bool DownloadPool::stopping() const {
    return m_job.stopping();
}

DownloadPool::~DownloadPool() {
    {
        std::lock_guard guard(m_lock);
        m_closing = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

bool DownloadPool::hasWork() const {
    for (const auto& b : m_batches)
        if (b->next < b->total) return true;
    return false;
}

bool DownloadPool::settled(const AlbumBatch& b) const {
    // The last count is reported first: the album's end texts never come before its progress.
    return b.sealed && b.done == b.next && b.shown >= b.done &&
           (b.next == b.total || stopping() || m_threads.empty());
}

bool DownloadPool::startWorkers() {
    // No more workers than pictures waiting: a small album runs exactly as many transfers as it has pictures.
    const int waiting = int(waitingLocked());
    while (int(m_threads.size()) < std::min(m_maxWorkers, waiting)) {
        try {
            m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break;
        }
    }
    m_changed.notify_all();
    return waiting == 0 || !m_threads.empty();
}

bool DownloadPool::submit(const std::shared_ptr<AlbumBatch>& batch) {
    std::lock_guard guard(m_lock);
    batch->total = static_cast<int>(batch->pics.pictures.size());
    batch->results.assign(batch->pics.pictures.size(), PicResult::Pending);
    batch->started = std::chrono::steady_clock::now();
    m_batches.push_back(batch);
    return startWorkers() && (batch->total == 0 || !m_threads.empty());
}

bool DownloadPool::append(const std::shared_ptr<AlbumBatch>& batch, const QString& folder,
                          const Picture& picture) {
    std::lock_guard guard(m_lock);
    batch->pics.folder = folder;
    batch->pics.pictures.push_back(picture);
    batch->results.push_back(PicResult::Pending);
    batch->total = static_cast<int>(batch->pics.pictures.size());
    return startWorkers();
}

void DownloadPool::discard(const std::shared_ptr<AlbumBatch>& batch) {
    {
        std::lock_guard guard(m_lock);
        if (batch->next != 0) return;
        std::erase(m_batches, batch);
    }
    m_changed.notify_all();
}

void DownloadPool::abandon(const std::shared_ptr<AlbumBatch>& batch) {
    std::lock_guard guard(m_lock);
    batch->failed += batch->total - batch->next;
}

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

std::shared_ptr<AlbumBatch> DownloadPool::takeOldest() {
    std::unique_lock guard(m_lock);
    if (m_batches.empty()) return nullptr;
    // A stop is a flag, not a notification: look again now and then.
    while (!settled(*m_batches.front()))
        m_changed.wait_for(guard, std::chrono::milliseconds(50));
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

void DownloadPool::work() {
    std::unique_lock guard(m_lock);
    for (;;) {
        m_changed.wait_for(guard, std::chrono::milliseconds(50),
                           [this] { return m_closing || stopping() || hasWork(); });
        if (stopping() || (m_closing && !hasWork())) break;
        std::shared_ptr<AlbumBatch> batch;
        for (const auto& b : m_batches) {
            if (b->next < b->total) {
                batch = b;
                break;
            }
        }
        if (!batch) continue;
        const int index = batch->next++;
        // The batch may still grow: this worker works on a copy of its own picture.
        const Picture picture = batch->pics.pictures[size_t(index)];
        const QString folder = batch->pics.folder;
        guard.unlock();
        QString failure;
        const auto busy = [this](int seconds) {
            const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count();
            int64_t last = m_lastBusyNoticeMs.load();
            if (now - last >= 1000 && m_lastBusyNoticeMs.compare_exchange_strong(last, now))
                m_job.busyWait(seconds);
        };
        bool tookBigCopy = false, removed = false;
        const PicResult result = DownloadOnePicture(picture, folder, m_job.options, m_job.stopFlag(),
                                                    &failure, busy, &tookBigCopy, &removed);
        if (tookBigCopy) ++m_job.bigCopiesTaken;
        removed = removed && result == PicResult::Failed;
        if (removed) ++m_job.picturesRemoved;
        if (result == PicResult::Failed) m_job.noteFailure(failure);
        // A video counts once its file is there: one whose every copy failed is a failure only.
        if (picture.video && (result == PicResult::Arrived || result == PicResult::AlreadyThere))
            ++m_job.videosFetched;
        guard.lock();
        batch->results[size_t(index)] = result;
        if (result == PicResult::Failed) ++batch->failed;
        if (removed) ++batch->removed;
        if (result == PicResult::Stopped) ++batch->stopped;
        ++batch->done;
        ++m_job.picturesDone;
        reportProgress(guard);
        m_changed.notify_all();
    }
    m_changed.notify_all();
}

void DownloadPool::reportProgress(std::unique_lock<std::mutex>& guard) {
    // One worker at a time reports, without the lock: the others go on with their pictures meanwhile, and
    // what ended while it reported is reported next, newest count only, so an album's counts never go back.
    if (m_reporting) return;
    m_reporting = true;
    for (;;) {
        std::shared_ptr<AlbumBatch> batch;
        for (const auto& b : m_batches)
            if (b->done > b->shown) {
                batch = b;
                break;
            }
        if (!batch) break;
        const int now = batch->done, total = batch->total;
        DownloadProgress p = m_job.progress(DownloadProgress::Step::PictureDone, total, now);
        p.albumPosition = batch->position; // albums download side by side
        guard.unlock();
        m_job.events.progress(
            p, QCoreApplication::translate("DownloadPool", "已下载%1/%2......").arg(now).arg(total));
        guard.lock();
        batch->shown = std::max(batch->shown, now);
    }
    m_reporting = false;
}
