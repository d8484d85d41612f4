// Pages asked for ahead of need: an album's next detail page while its originals are read, the next album's
// first page while this one is collected. The job takes them in its own order; a page nobody takes is
// only a request made early.
#pragma once

#include <QString>

#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <utility>

class PagePrefetch {
public:
    // fetch runs on a thread of the prefetch: the page's text, or false (the text then says why, when it
    // can).
    using Fetch = std::function<bool(const QString& url, QString& text)>;
    explicit PagePrefetch(Fetch fetch) : m_fetch(std::move(fetch)) {}
    ~PagePrefetch(); // waits for the requests in flight

    void start(const QString& url);
    // The page, from its early request when there was one, else fetched now on the caller's thread.
    bool take(const QString& url, QString& text);

private:
    Fetch m_fetch;
    std::mutex m_lock;
    std::map<QString, std::future<std::pair<bool, QString>>> m_pending;
};
