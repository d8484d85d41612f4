// Classic album pages asked for ahead of need: an album's next detail page while its originals are read, the
// next album's first page while this one is collected. The job takes them in its own order; a page nobody
// takes is only a request made early.
#pragma once

#include "base/ReadAhead.h"

#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

class ClassicPageReadAhead {
public:
    // fetch: the page's text, or false (the text then says why); it is given the read-ahead's stop flag.
    using Fetch = std::function<bool(const QString& url, const std::atomic<uint8_t>* abort, QString& text)>;
    // Without early, pages are only ever fetched when they are taken.
    ClassicPageReadAhead(Fetch fetch, const std::atomic<uint8_t>* stop, bool early = true);

    void start(const QString& url);
    // The page, from its early request when there was one, else fetched now on the caller's thread.
    bool take(const QString& url, QString& text);

private:
    Fetch m_fetch;
    const std::atomic<uint8_t>* m_stop;
    const bool m_early;
    std::mutex m_lock;
    std::map<QString, size_t> m_tickets;
    ReadAhead<std::pair<bool, QString>> m_work; // last: its threads end before the rest goes
};
