#include "download/DownProc.h"

#include "core/CoreState.h"
#include "core/DebugLog.h"
#include "core/JobHost.h"
#include "net/URLSource2.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <vector>

bool StartDownPool(CoreState& state, JobHost& host, std::thread& pool) {
    // A stop pressed after the album was collected still counts.
    state.stopDownFlag = state.m_nDownState.load() == DOWN_STOP ? 1 : 0;
    try {
        pool = std::thread([&state, &host] { DownPicFunc(state, host); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

int DownOnePicFunc(CoreState& state, int index) {
    try {
        const PicList& pics = state.picList;
        const PoolCopies copies = state.poolCopies;
        ST_URLREQUEST req(QString(), QString(), 20000);
        QString primary = pics.addresses[index];
        QString fallback;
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
        req.abortFlag = &state.stopDownFlag;
        req.url = primary;
        ST_URLRESPONSE resp;
        FetchUrl(req, resp, FETCH_CACHE_WRITE | FETCH_NO_RELOAD);
        // Nothing arrived: the second address gets its chance; an empty one fails at once.
        if (resp.bodyLength == 0 && !fallback.isEmpty() && !state.stopDownFlag.load()) {
            req.url = fallback;
            FetchUrl(req, resp, FETCH_CACHE_WRITE | FETCH_NO_RELOAD);
        }
    } catch (...) {
        // a failed picture is silent
    }
    return 0;
}

int DownPicFunc(CoreState& state, JobHost& host) {
    state.doneCount = 0;
    const int total = static_cast<int>(state.picList.addresses.size());
    const int workers = std::min<int>(state.poolCopies.threads, total);
    if (workers <= 0) return 0;
    state.poolTotal = total;
    state.poolRunning = 1;
    const auto started = std::chrono::steady_clock::now();

    // Long-lived workers, each taking the next index: pictures go out strictly in list order, at most
    // W at a time, and a finished one is replaced at once. Each worker keeps its connection.
    std::atomic<int> next{0};
    std::mutex lock;
    std::condition_variable changed;
    int running = 0;
    auto work = [&] {
        for (;;) {
            if (state.stopDownFlag.load()) break;
            const int i = next.fetch_add(1);
            if (i >= total) break;
            DownOnePicFunc(state, i);
            state.doneCount.fetch_add(1);
            std::lock_guard guard(lock);
            changed.notify_all();
        }
        std::lock_guard guard(lock);
        --running;
        changed.notify_all();
    };
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        try {
            {
                std::lock_guard guard(lock);
                ++running;
            }
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            std::lock_guard guard(lock);
            --running;
        }
    }
    if (threads.empty()) state.doneCount = static_cast<uint32_t>(total); // nothing could start: all failed

    uint32_t shown = UINT32_MAX;
    for (;;) {
        uint32_t done;
        bool finished;
        {
            std::unique_lock guard(lock);
            changed.wait(guard, [&] { return state.doneCount.load() != shown || running == 0; });
            done = state.doneCount.load();
            finished = running == 0;
        }
        if (done != shown) {
            host.setDetailText(QString::fromUtf16(u"已下载%1/%2......").arg(done).arg(total));
            shown = done;
        }
        if (finished) break;
    }
    for (std::thread& t : threads)
        t.join();
    qCDebug(lcJob) << "OK";

    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    host.poolFinished(static_cast<int>(seconds.count()), total);
    state.poolRunning = 0;
    return 0;
}
