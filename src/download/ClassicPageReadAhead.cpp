/*
 * Keeps one ticket per address between an early request and its collection: start queues the fetch
 * on the read-ahead's threads, and take trades the ticket for that result or fetches on the
 * caller's thread.
 */
#include "download/ClassicPageReadAhead.h"

namespace {

// The next detail page and the next album's first page: never more in flight.
constexpr int kPagesAtOnce = 2;

} // namespace

ClassicPageReadAhead::ClassicPageReadAhead(Fetch fetch, const std::atomic<uint8_t>* stop, bool early)
    : m_fetch(std::move(fetch)), m_stop(stop), m_early(early), m_work(kPagesAtOnce, stop) {}

void ClassicPageReadAhead::start(const QString& url) {
    if (!m_early) return;
    std::lock_guard guard(m_lock);
    if (m_tickets.count(url)) return;
    m_tickets[url] = m_work.add([this, url](const std::atomic<uint8_t>* abort) {
        QString text;
        const bool ok = m_fetch(url, abort, text);
        return std::make_pair(ok, std::move(text));
    });
}

bool ClassicPageReadAhead::take(const QString& url, QString& text) {
    std::optional<size_t> ticket;
    {
        std::lock_guard guard(m_lock);
        const auto it = m_tickets.find(url);
        if (it != m_tickets.end()) {
            ticket = it->second;
            // The ticket goes with its first take, so a later start or take of the same address
            // makes a new request.
            m_tickets.erase(it);
        }
    }
    // The lock is released by here, so a slow page does not hold up a start.
    if (!ticket) return m_fetch(url, m_stop, text);
    std::optional<std::pair<bool, QString>> early = m_work.take(*ticket);
    if (!early) return false; // a stop
    text = std::move(early->second);
    return early->first;
}
