/*
 * Keeps one future per address in a map: start() adds it, take() removes it and waits for its
 * result.
 */
#include "download/PagePrefetch.h"

#include <system_error>

PagePrefetch::~PagePrefetch() {
    std::lock_guard guard(m_lock);
    // The tasks call m_fetch through this, so they must end before the members are destroyed.
    for (auto& [url, result] : m_pending)
        if (result.valid()) result.wait();
}

void PagePrefetch::start(const QString& url) {
    std::lock_guard guard(m_lock);
    if (m_pending.count(url)) return;
    try {
        m_pending[url] = std::async(std::launch::async, [this, url] {
            QString text;
            const bool ok = m_fetch(url, text);
            return std::make_pair(ok, text);
        });
    } catch (const std::system_error&) {
        // Also clears an empty future that operator[] may have inserted before the failure.
        m_pending.erase(url); // no thread: take() fetches it when it is needed
    }
}

bool PagePrefetch::take(const QString& url, QString& text) {
    std::future<std::pair<bool, QString>> early;
    {
        std::lock_guard guard(m_lock);
        const auto it = m_pending.find(url);
        if (it != m_pending.end()) {
            early = std::move(it->second);
            m_pending.erase(it);
        }
    }
    // The lock is already released here, so a slow page does not block start() for others. A
    // second take of the same address fetches again.
    if (!early.valid()) return m_fetch(url, text);
    auto [ok, got] = early.get();
    text = std::move(got);
    return ok;
}
