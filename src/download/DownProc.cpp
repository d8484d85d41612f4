/*
 * Downloads batches of pictures over a shared set of threads. A batch is submitted, may grow by
 * append while its first pictures already download, and is then sealed; takeOldest hands batches
 * back in the order they came. A worker claims the next entry of the oldest batch that has one
 * left, fetches it with m_lock released, and takes the lock again to count it as done. m_lock
 * guards the queue and the next and done counters, m_changed announces changes to them, and a stop
 * is a flag that the waits poll.
 */
#include "download/DownProc.h"

#include "core/DebugLog.h"
#include "core/JobHost.h"
#include "net/URLSource2.h"

#include <algorithm>
#include <system_error>

// The order of the checks after the fetch decides the result: a picture that arrived counts even
// when a stop came meanwhile, and a stop outranks a refusal by size. Anything thrown inside the
// try becomes Failed instead of ending the worker's thread.
PicResult DownOnePicFunc(const PicList& pics, int index, const PoolCopies& copies,
                         const std::atomic<uint8_t>* abort, QString* failure,
                         const std::function<void(int)>& onBusyWait) {
    try {
        ST_URLREQUEST req(QString(), QString(), 20000);
        QString primary = pics.addresses[index];
        QString fallback;
        // An entry may hold two addresses split by CR LF: "A\r\nB" gives crlf = 1, so the fallback
        // starts at 3 and the primary is cut to "A". The fallback is copied out before truncate
        // drops it.
        const qsizetype crlf = primary.indexOf(QStringLiteral("\r\n"));
        if (crlf >= 0) {
            fallback = primary.mid(crlf + 2);
            primary.truncate(crlf);
        }
        req.readTimeoutMs = int32_t(copies.timeoutSec) * 1000;
        if (!pics.headerLines.isEmpty()) req.headers = pics.headerLines[index];
        req.minSizeKb = copies.minSizeK;
        req.maxSizeKb = copies.maxSizeK;
        req.outputPath = pics.albumFolder + pics.fileNames[index];
        req.abortFlag = abort;
        req.onBusyWait = onBusyWait;
        req.url = primary;
        ST_URLRESPONSE resp;
        bool ok = FetchUrl(req, resp, FETCH_CACHE_WRITE | FETCH_NO_RELOAD);
        // Nothing arrived: the second address gets its chance; an empty one fails at once.
        if (resp.bodyLength == 0 && !fallback.isEmpty() && !(abort && abort->load())) {
            // The rest of the request is reused, and a failure text then names this address, the
            // last one tried.
            req.url = fallback;
            ok = FetchUrl(req, resp, FETCH_CACHE_WRITE | FETCH_NO_RELOAD);
        }
        if (ok) return PicResult::Arrived;
        if (abort && abort->load()) return PicResult::Stopped;
        if (resp.refusedBySize) return PicResult::Refused;
        if (failure) *failure = req.url + QStringLiteral(" (") + resp.error + u')';
    } catch (...) {
        if (failure) *failure = pics.addresses[index];
    }
    qCDebug(lcJob) << "picture failed:" << (failure ? *failure : QString());
    return PicResult::Failed;
}

DownloadPool::DownloadPool(CoreState& state, JobHost& host, int workers)
    : m_state(state), m_host(host), m_maxWorkers(std::max(1, workers)) {}

// Closing alone does not end a worker while entries wait: queued pictures are still downloaded
// unless a stop was requested. The joins run without m_lock, which workers need to count their
// last picture.
DownloadPool::~DownloadPool() {
    {
        std::lock_guard guard(m_lock);
        m_closing = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_threads)
        t.join();
    m_state.poolRunning = 0;
}

bool DownloadPool::hasWork() const {
    for (const auto& b : m_batches)
        if (b->next < b->total) return true;
    return false;
}

// No more entries can come and no transfer is in flight; then either all were handed out or nobody
// will take the rest. With total 10 and next 4, a stop settles the batch once done reaches 4.
bool DownloadPool::settled(const AlbumBatch& b) const {
    return b.sealed && b.done == b.next && (b.next == b.total || stopping() || m_threads.empty());
}

bool DownloadPool::startWorkers() {
    // No more workers than pictures waiting: a small album runs exactly as many transfers as it has pictures.
    int waiting = 0;
    for (const auto& b : m_batches)
        waiting += b->total - b->next;
    // Idle threads count too: with m_maxWorkers 8, 3 pictures waiting and 2 threads started, one
    // more is added.
    while (int(m_threads.size()) < std::min(m_maxWorkers, waiting)) {
        try {
            m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // The threads already running can still work through everything that waits.
            break;
        }
    }
    m_changed.notify_all();
    return waiting == 0 || !m_threads.empty();
}

// A thread started here blocks on m_lock until submit returns, so it never sees a half-registered
// batch.
bool DownloadPool::submit(const std::shared_ptr<AlbumBatch>& batch) {
    std::lock_guard guard(m_lock);
    batch->total = static_cast<int>(batch->pics.addresses.size());
    batch->started = std::chrono::steady_clock::now();
    m_batches.push_back(batch);
    m_state.poolTotal = batch->total;
    m_state.poolRunning = 1;
    return startWorkers() && (batch->total == 0 || !m_threads.empty());
}

bool DownloadPool::append(const std::shared_ptr<AlbumBatch>& batch, const PicList& pics, qsizetype index) {
    std::lock_guard guard(m_lock);
    batch->pics.albumFolder = pics.albumFolder;
    batch->pics.addresses.append(pics.addresses[index]);
    batch->pics.fileNames.append(pics.fileNames[index]);
    // An empty line stands in for a missing one, so a batch filled only by append keeps its lists
    // aligned by index.
    batch->pics.headerLines.append(index < pics.headerLines.size() ? pics.headerLines[index] : QString());
    batch->total = static_cast<int>(batch->pics.addresses.size());
    m_state.poolTotal = batch->total;
    return startWorkers();
}

void DownloadPool::discard(const std::shared_ptr<AlbumBatch>& batch) {
    {
        std::lock_guard guard(m_lock);
        // Once a worker has claimed an entry the batch stays queued and must come back through
        // takeOldest.
        if (batch->next != 0) return;
        std::erase(m_batches, batch);
        if (m_batches.empty()) m_state.poolRunning = 0;
    }
    m_changed.notify_all();
}

void DownloadPool::abandon(const std::shared_ptr<AlbumBatch>& batch) {
    std::lock_guard guard(m_lock);
    // Entries no worker has claimed count as failed: total 5 and next 2 add 3.
    batch->failed += batch->total - batch->next;
}

// Comes after the last append: once sealed, a batch with everything done can be taken back at
// once.
void DownloadPool::seal(const std::shared_ptr<AlbumBatch>& batch, const PicList& pics) {
    {
        std::lock_guard guard(m_lock);
        batch->pics.pageFailed = pics.pageFailed;
        batch->sealed = true;
    }
    m_changed.notify_all();
}

size_t DownloadPool::unsettled() const {
    std::lock_guard guard(m_lock);
    return m_batches.size();
}

std::shared_ptr<AlbumBatch> DownloadPool::takeOldest() {
    std::unique_lock guard(m_lock);
    if (m_batches.empty()) return nullptr;
    // A stop is a flag, not a notification: look again now and then.
    while (!settled(*m_batches.front()))
        m_changed.wait_for(guard, std::chrono::milliseconds(50));
    auto b = m_batches.front();
    m_batches.pop_front();
    if (m_batches.empty()) m_state.poolRunning = 0;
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
        // Claimed under m_lock, so no two workers get the same entry.
        const int index = batch->next++;
        // The batch may still grow: this worker works on a copy of its own entry.
        PicList one;
        one.albumFolder = batch->pics.albumFolder;
        one.addresses << batch->pics.addresses[index];
        one.fileNames << batch->pics.fileNames[index];
        if (index < batch->pics.headerLines.size()) one.headerLines << batch->pics.headerLines[index];
        guard.unlock();
        QString failure;
        const auto busy = [this](int seconds) {
            const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count();
            int64_t last = m_lastBusyNoticeMs.load();
            // Workers share one notice a second: if two see last = 5000 at 6000, both pass the age
            // test, but only the first exchange still finds 5000.
            if (now - last >= 1000 && m_lastBusyNoticeMs.compare_exchange_strong(last, now))
                m_host.setDetailText(BusyWaitText(seconds));
        };
        const PicResult result =
            DownOnePicFunc(one, 0, m_state.poolCopies, &m_state.stopDownFlag, &failure, busy);
        if (result == PicResult::Failed) m_state.noteFailedPicture(failure);
        guard.lock();
        if (result == PicResult::Failed) ++batch->failed;
        // Counted for every result, refused and stopped ones included, or settled would never see
        // done reach next.
        const int done = ++batch->done;
        m_state.doneCount = static_cast<uint32_t>(done);
        m_state.poolTotal = batch->total;
        m_changed.notify_all();
        // Released first because the block below takes m_progressLock and then m_lock.
        guard.unlock();
        {
            // Workers finish in any order: show only a count newer than the one on screen.
            std::lock_guard progress(m_progressLock);
            int now;
            {
                std::lock_guard inner(m_lock);
                now = batch->done;
            }
            if (now > batch->shown) {
                batch->shown = now;
                m_host.setDetailText(QString::fromUtf16(u"已下载%1/%2......").arg(now).arg(batch->total));
            }
        }
        guard.lock();
    }
    m_changed.notify_all();
}

int DownPicFunc(CoreState& state, JobHost& host) {
    state.doneCount = 0;
    const int total = static_cast<int>(state.picList.addresses.size());
    // With no pictures or no threads allowed, poolFinished is not called either.
    if (std::min<int>(state.poolCopies.threads, total) <= 0) return 0;
    auto batch = std::make_shared<AlbumBatch>();
    batch->pics = state.picList;
    {
        // This scope ends the pool before the report: its destructor joins the workers, so none is
        // still running when poolFinished is called.
        DownloadPool pool(state, host, state.poolCopies.threads);
        if (!pool.submit(batch))
            state.doneCount = static_cast<uint32_t>(total); // nothing started: all failed
        pool.takeOldest();
    }
    qCDebug(lcJob) << "OK";
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - batch->started);
    host.poolFinished(static_cast<int>(seconds.count()), total);
    return 0;
}
