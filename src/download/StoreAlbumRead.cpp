#include "download/StoreAlbumRead.h"

#include "download/DownloadContext.h"
#include "net/HttpFetch.h"
#include "site/SitePages.h"
#include "site/StoreAddress.h"
#include "site/StoreMarkup.h"

#include <algorithm>

StoreAlbumPageRead ReadStoreAlbumPage(FetchRequest& req, const QString& url, const QString& referer) {
    StoreAlbumPageRead read;
    QString text;
    read.fetched = FetchStorePage(req, url, referer, text, read.failure);
    read.removed = IsRemovedAlbumPage(text);
    if (read.fetched && !read.removed) read.page = ParseStoreAlbumPage(text, url);
    return read;
}

StoreFirstPages::StoreFirstPages(DownloadContext& job, QStringList albumUrls, int ahead)
    : m_job(job), m_urls(std::move(albumUrls)), m_ahead(std::max(1, ahead)),
      m_work(2 * m_ahead, job.stopFlag()) {
    addUpTo(m_ahead);
}

// Two reads for each album, its pages 1 and 2 side by side: most albums are one page, and whether a second
// one has anything is asked at once, not a round trip after page 1.
void StoreFirstPages::addUpTo(qsizetype end) {
    m_wanted = std::max(m_wanted, end);
    for (; m_added < std::min(end, m_urls.size()); ++m_added) {
        StoreAddress album;
        const bool store = ParseStoreAddress(m_urls[m_added], album) && !album.albumId.isEmpty();
        for (const int n : {1, 2}) {
            m_work.add([this, store, album, n](const std::atomic<uint8_t>* abort) {
                std::vector<StoreAlbumPageRead> page;
                if (!store) return page;
                DownloadContext& job = m_job;
                FetchRequest req = SitePageRequest(abort, [&job](int seconds) { job.busyWait(seconds); });
                page.push_back(ReadStoreAlbumPage(req, album.albumPageUrl(n), album.albumUrl()));
                return page;
            });
        }
    }
}

void StoreFirstPages::append(const QString& albumUrl) {
    m_urls.append(albumUrl);
    addUpTo(m_wanted);
}

std::vector<StoreAlbumPageRead> StoreFirstPages::take(qsizetype position) {
    addUpTo(position + 1 + m_ahead);
    std::optional<std::vector<StoreAlbumPageRead>> first = m_work.take(size_t(2 * position));
    std::optional<std::vector<StoreAlbumPageRead>> second = m_work.take(size_t(2 * position + 1));
    if (!first || first->empty()) return {};
    std::vector<StoreAlbumPageRead> pages = std::move(*first);
    // Page 2 counts only after a page 1 with items that does not say it is the last; read while the album
    // was locked, it is read again once unlocked.
    const StoreAlbumPageRead& one = pages.front();
    if (second && !second->empty() && one.fetched && !one.removed && !one.page.locked &&
        !one.page.items.empty() && one.page.lastPage != 1)
        pages.push_back(std::move(second->front()));
    return pages;
}
