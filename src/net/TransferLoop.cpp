#include "net/TransferLoop.h"

#include "net/HttpFetch.h"
#include "net/StalledConnections.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A longer silence is never left unchecked: the handles' progress callbacks (stops, idle limits) run at
// least this often, and a transfer waiting for room sees its stop.
constexpr int kPollCapMs = 200;
// How long a host's limit stays below the number in flight that last met a refusal or a time-out.
constexpr std::chrono::seconds kHoldTrouble{30};

// A caller that waits: its own lock, so that its wake-up never waits for the loop's.
struct Waiter {
    std::mutex lock;
    CURLcode result = CURLE_OK;
    bool done = false;
    std::condition_variable ended;
};

struct Entry {
    CURL* easy = nullptr;
    std::function<void(CURLcode)> ended; // null: the loop's own, cleaned up at its end
    LoopTransfer* transfer = nullptr;    // null for the loop's own
    std::string host;
    Clock::time_point added;

    bool picture() const { return transfer && !transfer->ahead; }
};

// One host's limit, in the manner of TCP's congestion window: a round trip ends about `window` transfers, so
// one more for each clean end doubles it a round trip, and 1 / window more adds one.
struct Host {
    double window = 1;
    bool slowStart = true;
    bool multiplexed = false;
    int running = 0;
    int pictures = 0; // of them, transfers to a file: over HTTP/1.1 never more than the threads
    int most = 0;
    Clock::time_point cutAt; // transfers added before the last cut do not cut again: same round trip
    // One less than was in flight at the last sign of trouble (at least 2): the limit grows back to it and
    // stays there for a while, instead of earning the next refusal (and its wait) a few round trips later. 0:
    // none.
    int held = 0;
    Clock::time_point troubleAt;
    // The site asked to be left alone until then (a busy answer's wait): nothing waiting is sent before.
    Clock::time_point quietUntil;
    std::deque<Entry> waiting;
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

    void start(CURL* easy, const std::string& host) {
        std::unique_lock lock(m_lock);
        if (m_quit) {
            curl_easy_cleanup(easy);
            return;
        }
        m_incoming.push_back(Entry{easy, {}, nullptr, host, {}});
        lock.unlock();
        curl_multi_wakeup(m_multi);
    }

    void start(CURL* easy, LoopTransfer& transfer, std::function<void(CURLcode)> ended) {
        Entry e{easy, std::move(ended), &transfer, transfer.host, {}};
        if (t_batch.depth > 0) {
            t_batch.entries.push_back(std::move(e));
            return;
        }
        std::vector<Entry> one;
        one.push_back(std::move(e));
        hand(one);
    }

    // Hands the entries to the loop at once.
    void hand(std::vector<Entry>& entries) {
        if (entries.empty()) return;
        std::unique_lock lock(m_lock);
        if (m_quit) {
            lock.unlock();
            for (Entry& e : entries)
                e.ended(CURLE_ABORTED_BY_CALLBACK);
            entries.clear();
            return;
        }
        // One wake-up for the transfers handed over while the loop was busy.
        const bool wake = m_incoming.empty();
        for (Entry& e : entries)
            m_incoming.push_back(std::move(e));
        entries.clear();
        lock.unlock();
        if (wake) curl_multi_wakeup(m_multi);
    }

    // The transfers a thread's LoopBatch holds back, and how many of those live on it: the outermost hands
    // them over.
    struct Batch {
        std::vector<Entry> entries;
        int depth = 0;
    };
    static thread_local Batch t_batch;

    CURLcode perform(CURL* easy, LoopTransfer& transfer) {
        Waiter waiter;
        std::vector<Entry> one;
        one.push_back(Entry{easy,
                            [&waiter](CURLcode result) {
                                // Notified under the lock: the waiter (and its condition) may be gone once
                                // the lock is let go.
                                std::lock_guard guard(waiter.lock);
                                waiter.result = result;
                                waiter.done = true;
                                waiter.ended.notify_one();
                            },
                            &transfer,
                            transfer.host,
                            {}});
        hand(one); // never held back by a batch: this thread waits for it
        std::unique_lock lock(waiter.lock);
        waiter.ended.wait(lock, [&waiter] { return waiter.done; });
        return waiter.result;
    }

    void setStreams(int streams) {
        std::lock_guard guard(m_hostsLock);
        m_streams = streams;
        curl_multi_wakeup(m_multi);
    }

    int streams() {
        std::lock_guard guard(m_hostsLock);
        return m_streams;
    }

    void setThreads(int threads) {
        std::lock_guard guard(m_hostsLock);
        // The same number again (a job starting, maybe beside its own listing): what the hosts taught stays.
        if (std::max(1, threads) == m_threads) return;
        m_threads = std::max(1, threads);
        for (auto& [name, host] : m_hosts) {
            host.window = m_threads;
            host.slowStart = true;
            host.most = host.running;
            host.cutAt = {};
            host.held = 0;
        }
        curl_multi_wakeup(m_multi);
    }

    int allowed(const std::string& name) {
        std::lock_guard guard(m_hostsLock);
        const auto it = m_hosts.find(name);
        return it == m_hosts.end() ? m_threads : int(it->second.window);
    }

    void holdUntil(const std::string& name, Clock::time_point until) {
        {
            std::lock_guard guard(m_hostsLock);
            Host& host = hostOf(name);
            host.quietUntil = std::max(host.quietUntil, until);
        }
        curl_multi_wakeup(m_multi);
    }

    int most(const std::string& name) {
        std::lock_guard guard(m_hostsLock);
        const auto it = m_hosts.find(name);
        return it == m_hosts.end() ? 0 : it->second.most;
    }

private:
    // m_hostsLock held.
    Host& hostOf(const std::string& name) {
        auto [it, added] = m_hosts.try_emplace(name);
        if (added) it->second.window = m_threads;
        return it->second;
    }

    static void tell(const Entry& e, CURLcode result) {
        if (!e.ended) { // the loop's own
            curl_easy_cleanup(e.easy);
            return;
        }
        e.ended(result);
    }

    // m_hostsLock held.
    void learn(Host& host, const Entry& e, CURLcode result) {
        long status = 0;
        curl_easy_getinfo(e.easy, CURLINFO_RESPONSE_CODE, &status);
        long version = 0;
        if (status > 0 && curl_easy_getinfo(e.easy, CURLINFO_HTTP_VERSION, &version) == CURLE_OK &&
            version != 0)
            host.multiplexed = version >= CURL_HTTP_VERSION_2_0;
        // Over HTTP/1.1 the pictures alone are held to the threads; the pages they wait for (album and
        // original pages on the same host) get as many places again beside them.
        const double ceiling = host.multiplexed ? std::max(m_streams, m_threads) : 2 * m_threads;
        const bool timedOut = result == CURLE_OPERATION_TIMEDOUT || (e.transfer && e.transfer->timedOut);
        const bool trouble = status == 429 || status == 503 || status == 567 || timedOut;
        const Clock::time_point now = Clock::now();
        // A busy answer's wait holds the host from this answer on: the transfers waiting for room would
        // otherwise be sent before the request's own policy gets to note it (it notes the waits after).
        if (status == 429 || status == 503) {
            curl_header* given = nullptr;
            curl_off_t after = 0;
            curl_easy_getinfo(e.easy, CURLINFO_RETRY_AFTER, &after);
            const bool said =
                curl_easy_header(e.easy, "Retry-After", 0, CURLH_HEADER, -1, &given) == CURLHE_OK;
            const auto seconds =
                said ? std::clamp<curl_off_t>(after, 0, BUSY_WAIT_CAP_SEC) : BUSY_WAIT_FIRST_SEC;
            host.quietUntil = std::max(host.quietUntil, now + std::chrono::seconds(seconds));
        }
        if (trouble) {
            // The transfer that met it is still counted in `running`. Never held at 1: a site that counts
            // requests a second, not at once, refuses one in flight as well, and one at a time is then
            // slower than its rate.
            const int worked = std::max(2, host.running - 1);
            host.held = host.held > 0 ? std::min(host.held, worked) : worked;
            host.troubleAt = now;
            if (e.added >= host.cutAt) {
                host.window = std::max(1.0, std::floor(host.window / 2));
                host.slowStart = false;
                host.cutAt = now;
            }
        } else if (status > 0 && host.running + int(host.waiting.size()) >= int(host.window)) {
            // Only a limit that held transfers back is tried higher: an idle one proves nothing.
            host.window += host.slowStart ? 1.0 : 1.0 / host.window;
        }
        if (host.held > 0 && now - host.troubleAt >= kHoldTrouble) host.held = 0; // worth a try again
        const double top = host.held > 0 ? std::min(double(host.held), ceiling) : ceiling;
        host.window = std::clamp(host.window, 1.0, std::max(1.0, top));
    }

    void finish(CURL* easy, CURLcode result) {
        const auto it = m_running.find(easy);
        if (it == m_running.end()) return;
        const Entry e = std::move(it->second);
        m_running.erase(it);
        curl_multi_remove_handle(m_multi, easy);
        {
            std::lock_guard guard(m_hostsLock);
            Host& host = hostOf(e.host);
            learn(host, e, result);
            --host.running;
            if (e.picture()) --host.pictures;
        }
        tell(e, result);
    }

    // The waiting transfers that have room now start; a stopped one ends without being sent. Returns how long
    // the loop may wait before a host's quiet ends.
    int admit() {
        std::vector<Entry> stopped;
        int waitMs = kPollCapMs;
        {
            std::lock_guard guard(m_hostsLock);
            const Clock::time_point now = Clock::now();
            for (auto& [name, host] : m_hosts) {
                std::erase_if(host.waiting, [&stopped](Entry& e) {
                    if (!e.transfer || !e.transfer->abort || !e.transfer->abort->load()) return false;
                    stopped.push_back(std::move(e));
                    return true;
                });
                if (host.quietUntil > now && !host.waiting.empty()) {
                    const auto left =
                        std::chrono::duration_cast<std::chrono::milliseconds>(host.quietUntil - now);
                    waitMs = std::clamp(int(left.count()) + 1, 1, waitMs);
                    continue;
                }
                while (!host.waiting.empty() && host.running < int(host.window)) {
                    // Pages wait before pictures: a picture at the front means only pictures wait.
                    if (host.waiting.front().picture() && !host.multiplexed && host.pictures >= m_threads)
                        break;
                    Entry e = std::move(host.waiting.front());
                    host.waiting.pop_front();
                    e.added = Clock::now();
                    if (e.transfer) e.transfer->started = e.added;
                    // Decided now, not when it began to wait: a connection found dead meanwhile is not taken.
                    StalledConnections::AvoidStalled(e.easy, QString::fromStdString(e.host));
                    if (curl_multi_add_handle(m_multi, e.easy) != CURLM_OK) {
                        stopped.push_back(std::move(e)); // told below as out of memory
                        continue;
                    }
                    ++host.running;
                    if (e.picture()) ++host.pictures;
                    host.most = std::max(host.most, host.running);
                    CURL* const easy = e.easy;
                    m_running.emplace(easy, std::move(e));
                }
            }
        }
        for (const Entry& e : stopped) {
            const bool wasStopped = e.transfer && e.transfer->abort && e.transfer->abort->load();
            tell(e, wasStopped ? CURLE_ABORTED_BY_CALLBACK : CURLE_OUT_OF_MEMORY);
        }
        return waitMs;
    }

    // The transfers a rate limit holds back pause, the ones whose wait is over resume; returns how long the
    // loop may wait for activity.
    int pauseOrResume() {
        int waitMs = kPollCapMs;
        const auto now = Clock::now();
        for (auto& [easy, e] : m_running) {
            LoopTransfer* t = e.transfer;
            if (!t || (!t->paused && t->pausedUntil <= now)) continue;
            if (t->pausedUntil > now) {
                if (!t->paused && curl_easy_pause(easy, CURLPAUSE_RECV) == CURLE_OK) t->paused = true;
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t->pausedUntil - now);
                waitMs = std::clamp(int(left.count()) + 1, 1, waitMs);
            } else {
                t->paused = false;
                curl_easy_pause(easy, CURLPAUSE_CONT); // may run its callbacks now, which may pause it again
            }
        }
        return waitMs;
    }

    void run() {
        std::vector<Entry> added;
        for (;;) {
            {
                std::lock_guard guard(m_lock);
                if (m_quit) break;
                added.swap(m_incoming);
            }
            {
                std::lock_guard guard(m_hostsLock);
                for (Entry& e : added) {
                    std::deque<Entry>& waiting = hostOf(e.host).waiting;
                    // A page goes after the pages already waiting, before every picture.
                    const auto at = e.picture() ? waiting.end()
                                                : std::find_if(waiting.begin(), waiting.end(),
                                                               [](const Entry& w) { return w.picture(); });
                    waiting.insert(at, std::move(e));
                }
            }
            added.clear();
            admit();
            int running = 0;
            curl_multi_perform(m_multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(m_multi, &left))
                if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
            const int quietMs = admit();
            curl_multi_poll(m_multi, nullptr, 0, std::min(quietMs, pauseOrResume()), nullptr);
        }
        // Transfers still running or waiting when the process ends are cut short; their callers are told so.
        std::vector<Entry> leftOver;
        {
            std::lock_guard guard(m_lock);
            leftOver.swap(m_incoming);
        }
        {
            std::lock_guard guard(m_hostsLock);
            for (auto& [name, host] : m_hosts) {
                leftOver.insert(leftOver.end(), host.waiting.begin(), host.waiting.end());
                host.waiting.clear();
            }
        }
        for (const Entry& e : leftOver)
            tell(e, CURLE_ABORTED_BY_CALLBACK);
        while (!m_running.empty())
            finish(m_running.begin()->first, CURLE_ABORTED_BY_CALLBACK);
    }

    CURLM* m_multi;
    std::mutex m_lock;
    std::vector<Entry> m_incoming;
    bool m_quit = false;
    std::unordered_map<CURL*, Entry> m_running; // the loop thread's own
    std::mutex m_hostsLock;
    std::map<std::string, Host> m_hosts;
    int m_threads = 5;
    int m_streams = STREAMS_AUTO;
    std::thread m_thread;
};

thread_local TransferLoop::Batch TransferLoop::t_batch;

TransferLoop& Loop() {
    static TransferLoop loop;
    return loop;
}

} // namespace

CURLcode PerformOnLoop(CURL* easy, LoopTransfer& transfer) {
    return Loop().perform(easy, transfer);
}

void StartOnLoop(CURL* easy, LoopTransfer& transfer, std::function<void(CURLcode)> ended) {
    Loop().start(easy, transfer, std::move(ended));
}

LoopBatch::LoopBatch() {
    ++TransferLoop::t_batch.depth;
}

LoopBatch::~LoopBatch() {
    if (--TransferLoop::t_batch.depth > 0) return;
    Loop().hand(TransferLoop::t_batch.entries);
}

void StartOnLoop(CURL* easy, const std::string& host) {
    Loop().start(easy, host);
}

bool ParseStreams(const QString& text, int& streams) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) {
        streams = 0;
        return true;
    }
    bool number = false;
    const int n = t.toInt(&number);
    if (!number || n < 1 || n > STREAMS_MAX) return false;
    streams = n;
    return true;
}

QString StreamsText(int streams) {
    return streams == 0 ? QStringLiteral("auto") : QString::number(streams);
}

void SetStreams(int streams) {
    Loop().setStreams(streams > 0 ? std::min(streams, STREAMS_MAX) : STREAMS_AUTO);
}

int Streams() {
    return Loop().streams();
}

void SetTransfersPerHost(int threads) {
    Loop().setThreads(threads);
}

int TransfersAllowed(const std::string& host) {
    return Loop().allowed(host);
}

void HoldTransfersUntil(const std::string& host, std::chrono::steady_clock::time_point until) {
    Loop().holdUntil(host, until);
}

int MostTransfersInFlight(const std::string& host) {
    return Loop().most(host);
}
