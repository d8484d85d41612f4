/*
 * Runs the curl transfers of many threads on one background thread, so that they can share
 * connections. perform and start queue an easy handle under the lock and wake the loop; run adds
 * the queued handles, drives them and passes each ended one to finish. A handle whose private
 * pointer leads to a Waiter wakes its blocked caller there; one with a null pointer is cleaned up
 * by the loop.
 */
#include "net/TransferLoop.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

// A longer silence is never left unchecked: the handles' progress callbacks (stops, idle limits) run at
// least this often.
constexpr int kPollCapMs = 200;

// Lives on the stack of perform until done is set; result and done are guarded by m_lock.
struct Waiter {
    CURLcode result = CURLE_OK;
    bool done = false;
    std::condition_variable ended;
};

class TransferLoop {
public:
    TransferLoop() : m_multi(curl_multi_init()) {
        curl_multi_setopt(m_multi, CURLMOPT_PIPELINING, long(CURLPIPE_MULTIPLEX));
        m_thread = std::thread([this] { run(); });
    }
    ~TransferLoop() {
        {
            std::lock_guard guard(m_lock);
            m_quit = true;
        }
        // Ends the poll at once. The join must come before the multi cleanup, because run still
        // removes its handles from the multi on its way out.
        curl_multi_wakeup(m_multi);
        m_thread.join();
        curl_multi_cleanup(m_multi);
    }

    void start(CURL* easy) {
        curl_easy_setopt(easy, CURLOPT_PRIVATE, nullptr);
        std::unique_lock lock(m_lock);
        if (m_quit) {
            curl_easy_cleanup(easy);
            return;
        }
        m_incoming.push_back(easy);
        lock.unlock();
        curl_multi_wakeup(m_multi);
    }

    CURLcode perform(CURL* easy) {
        Waiter waiter;
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &waiter);
        std::unique_lock lock(m_lock);
        if (m_quit) return CURLE_ABORTED_BY_CALLBACK;
        m_incoming.push_back(easy);
        lock.unlock();
        curl_multi_wakeup(m_multi);
        lock.lock();
        // The transfer may have ended before the lock was taken again; the predicate then sees
        // done and does not wait for a notification already sent.
        waiter.ended.wait(lock, [&waiter] { return waiter.done; });
        return waiter.result;
    }

private:
    void finish(CURL* easy, CURLcode result) {
        void* data = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &data);
        // A handle that was never added, refused by curl or still queued at the end, is not in
        // m_running and skips the removal.
        if (m_running.erase(easy) != 0) curl_multi_remove_handle(m_multi, easy);
        auto* waiter = static_cast<Waiter*>(data);
        if (!waiter) { // the loop's own
            curl_easy_cleanup(easy);
            return;
        }
        std::lock_guard guard(m_lock);
        waiter->result = result;
        waiter->done = true;
        // Notified under the lock: the waiter (and its condition) may be gone as soon as the lock is let go.
        waiter->ended.notify_one();
    }

    void run() {
        std::vector<CURL*> added;
        for (;;) {
            {
                std::lock_guard guard(m_lock);
                if (m_quit) break;
                added.swap(m_incoming);
            }
            for (CURL* easy : added) {
                const CURLMcode rc = curl_multi_add_handle(m_multi, easy);
                if (rc == CURLM_OK)
                    m_running.insert(easy);
                else
                    finish(easy, CURLE_OUT_OF_MEMORY);
            }
            added.clear();
            int running = 0;
            curl_multi_perform(m_multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(m_multi, &left))
                if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
            // Returns early on socket activity or a wakeup, even one sent before the poll began,
            // so a newly queued handle need not wait out the 200 ms.
            curl_multi_poll(m_multi, nullptr, 0, kPollCapMs, nullptr);
        }
        // Transfers still running when the process ends are cut short; their callers are told so.
        std::vector<CURL*> leftOver;
        {
            // The queue is swapped out first because finish takes m_lock itself and would deadlock
            // if called under it.
            std::lock_guard guard(m_lock);
            leftOver.swap(m_incoming);
        }
        for (CURL* easy : leftOver)
            finish(easy, CURLE_ABORTED_BY_CALLBACK);
        // finish erases the handle from the set, so each round starts again from begin().
        while (!m_running.empty())
            finish(*m_running.begin(), CURLE_ABORTED_BY_CALLBACK);
    }

    CURLM* m_multi;
    std::mutex m_lock;
    std::vector<CURL*> m_incoming;
    std::unordered_set<CURL*> m_running; // the loop thread's own
    bool m_quit = false;
    std::thread m_thread;
};

TransferLoop& Loop() {
    static TransferLoop loop;
    return loop;
}

} // namespace

CURLcode PerformOnLoop(CURL* easy) {
    return Loop().perform(easy);
}

void StartOnLoop(CURL* easy) {
    Loop().start(easy);
}
