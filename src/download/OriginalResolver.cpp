/*
 * Wraps each page fetch as a ReadAhead work item whose result pairs success with text.
 */
#include "download/OriginalResolver.h"

OriginalResolver::OriginalResolver(int workers, const std::atomic<uint8_t>* jobStop, Fetch fetch)
    : m_fetch(std::move(fetch)), m_work(workers, jobStop) {}

size_t OriginalResolver::add(const QString& url) {
    // The task uses m_fetch through this; m_work is declared after m_fetch and therefore destroyed
    // before it.
    return m_work.add([this, url](const std::atomic<uint8_t>* abort) {
        QString text;
        const bool ok = m_fetch(url, abort, text);
        return std::make_pair(ok, std::move(text));
    });
}

bool OriginalResolver::take(size_t i, QString& text) {
    std::optional<std::pair<bool, QString>> got = m_work.take(i);
    if (!got) return false;
    text = std::move(got->second);
    return got->first;
}
