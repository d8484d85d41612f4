// Original-picture pages fetched by several workers at once, handed back strictly in the order they were
// added: the caller sees the same sequence as walking them one after another, only sooner.
#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class OriginalResolver {
public:
    // fetch runs on the workers: the page's text, or false when it could not be fetched. It is given the
    // resolver's own stop flag, set by a stop of the job or when the resolver is dropped.
    using Fetch = std::function<bool(const QString& url, const std::atomic<uint8_t>* abort, QString& text)>;
    OriginalResolver(int workers, const std::atomic<uint8_t>* jobStop, Fetch fetch);
    ~OriginalResolver(); // transfers still in flight are abandoned

    // Returns the entry's index: entries are numbered in the order they are added, over the resolver's life.
    size_t add(const QString& url);
    // Waits for entry i (in the order of add) and returns whether it arrived; false also after a stop.
    bool take(size_t i, QString& text);

private:
    struct Entry {
        QString url;
        QString text;
        bool done = false;
        bool ok = false;
    };
    void work();

    const int m_maxWorkers;
    const std::atomic<uint8_t>* m_jobStop;
    Fetch m_fetch;
    std::atomic<uint8_t> m_abort{0};
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Entry> m_entries;
    size_t m_next = 0;
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};
