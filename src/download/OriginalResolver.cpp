#include "download/OriginalResolver.h"

#include <chrono>
#include <system_error>

OriginalResolver::OriginalResolver(int workers, const std::atomic<uint8_t>* jobStop, Fetch fetch)
    : m_maxWorkers(std::max(1, workers)), m_jobStop(jobStop), m_fetch(std::move(fetch)) {}

OriginalResolver::~OriginalResolver() {
    {
        std::lock_guard guard(m_lock);
        m_closing = true;
    }
    m_abort = 1;
    m_changed.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

size_t OriginalResolver::add(const QString& url) {
    std::lock_guard guard(m_lock);
    m_entries.push_back({url, {}, false, false});
    const size_t index = m_entries.size() - 1;
    const size_t waiting = m_entries.size() - m_next;
    if (int(m_threads.size()) < m_maxWorkers && waiting > 0) {
        try {
            m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // the workers already there go on; with none, take() fetches on the caller's thread
        }
    }
    m_changed.notify_one();
    return index;
}

bool OriginalResolver::take(size_t i, QString& text) {
    std::unique_lock guard(m_lock);
    if (i >= m_entries.size()) return false;
    if (m_threads.empty() && !m_entries[i].done) { // no worker could start: fetch it here
        const QString url = m_entries[i].url;
        guard.unlock();
        QString got;
        const bool ok = m_fetch(url, &m_abort, got);
        guard.lock();
        m_entries[i].text = got;
        m_entries[i].ok = ok;
        m_entries[i].done = true;
    }
    while (!m_entries[i].done) {
        // A stop is a flag, not a notification: it is passed on to the transfers in flight.
        if (m_jobStop && m_jobStop->load()) m_abort = 1;
        m_changed.wait_for(guard, std::chrono::milliseconds(50));
    }
    text = std::move(m_entries[i].text);
    return m_entries[i].ok && !m_abort.load();
}

void OriginalResolver::work() {
    std::unique_lock guard(m_lock);
    for (;;) {
        m_changed.wait(guard, [this] { return m_closing || m_next < m_entries.size(); });
        if (m_closing) return;
        const size_t i = m_next++;
        const QString url = m_entries[i].url;
        guard.unlock();
        QString text;
        const bool ok = !m_abort.load() && m_fetch(url, &m_abort, text);
        guard.lock();
        m_entries[i].text = std::move(text);
        m_entries[i].ok = ok;
        m_entries[i].done = true;
        m_changed.notify_all();
    }
}
