// Read-ahead: work (page reads, mostly) done by a few threads at once and taken back by its ticket, usually
// in the order it was added: the caller sees what doing it one item after another would give, only sooner.
// The threads live as long as the read-ahead and only wait: their requests travel through the process's one
// transfer loop, on the connection it keeps to each host.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

template <class Result> class ReadAhead {
public:
    // A job is given the work's own stop flag: set by a stop of the caller (stop) or when the work is
    // dropped.
    using Job = std::function<Result(const std::atomic<uint8_t>* abort)>;

    ReadAhead(int workers, const std::atomic<uint8_t>* stop)
        : m_maxWorkers(std::max(1, workers)), m_stop(stop) {}
    ~ReadAhead() { // jobs not yet started are dropped, the ones in flight end at once
        {
            std::lock_guard guard(m_lock);
            m_closing = true;
        }
        m_abort = 1;
        m_work.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Returns the item's index: items are numbered in the order they are added.
    size_t add(Job job) {
        std::lock_guard guard(m_lock);
        m_items.push_back(Item{std::move(job), std::nullopt, false});
        const size_t index = m_items.size() - 1;
        if (int(m_threads.size()) < m_maxWorkers && m_items.size() > m_next) {
            try {
                m_threads.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                // the workers already there go on; with none, take() does the job on the caller's thread
            }
        }
        m_work.notify_one();
        return index;
    }

    // Waits for item i; nothing after a stop.
    std::optional<Result> take(size_t i) {
        std::unique_lock guard(m_lock);
        if (i >= m_items.size()) return std::nullopt;
        if (m_threads.empty() && !m_items[i].done) { // no worker could start: do it here
            Job job = m_items[i].job;
            guard.unlock();
            std::optional<Result> result = job(&m_abort);
            guard.lock();
            m_items[i].result = std::move(result);
            m_items[i].done = true;
        }
        while (!m_items[i].done) {
            // A stop is a flag, not a notification: it is passed on to the jobs in flight.
            if (m_stop && m_stop->load()) m_abort = 1;
            m_done.wait_for(guard, std::chrono::milliseconds(50));
        }
        if (m_abort.load()) return std::nullopt;
        return std::move(m_items[i].result);
    }

private:
    struct Item {
        Job job;
        std::optional<Result> result;
        bool done = false;
    };

    void work() {
        std::unique_lock guard(m_lock);
        for (;;) {
            m_work.wait(guard, [this] { return m_closing || m_next < m_items.size(); });
            if (m_closing) return;
            Item& item = m_items[m_next++];
            Job job = item.job;
            guard.unlock();
            std::optional<Result> result;
            if (!m_abort.load()) result = job(&m_abort);
            job = nullptr; // what it captured goes now, not with the read-ahead
            guard.lock();
            item.job = nullptr;
            item.result = std::move(result);
            item.done = true;
            m_done.notify_all();
        }
    }

    const int m_maxWorkers;
    const std::atomic<uint8_t>* m_stop;
    std::atomic<uint8_t> m_abort{0};
    std::mutex m_lock;
    // Apart, so that an item done wakes its taker, not every idle worker.
    std::condition_variable m_work; // an item was added, or closing
    std::condition_variable m_done; // an item is done
    std::deque<Item> m_items;       // a deque: references to items stay valid while more are added
    size_t m_next = 0;
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};
