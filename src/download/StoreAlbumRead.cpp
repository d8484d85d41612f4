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
    : m_job(job), m_urls(std::move(albumUrls)), m_ahead(std::max(1, ahead)), m_work(m_ahead, job.stopFlag()) {
    addUpTo(m_ahead);
}

void StoreFirstPages::addUpTo(qsizetype end) {
    for (; m_added < std::min(end, m_urls.size()); ++m_added) {
        StoreAddress album;
        const bool store = ParseStoreAddress(m_urls[m_added], album) && !album.albumId.isEmpty();
        m_work.add([this, store, album](const std::atomic<uint8_t>* abort) {
            std::vector<StoreAlbumPageRead> pages;
            if (!store) return pages;
            DownloadContext& job = m_job;
            FetchRequest req = SitePageRequest(abort, [&job](int seconds) { job.busyWait(seconds); });
            pages.push_back(ReadStoreAlbumPage(req, album.albumPageUrl(1), album.albumUrl()));
            // Most albums are one page: whether a second one has anything is asked now, not after page 1.
            const StoreAlbumPageRead& first = pages.front();
            if (first.fetched && !first.removed && !first.page.locked && !first.page.items.empty() &&
                first.page.lastPage != 1)
                pages.push_back(ReadStoreAlbumPage(req, album.albumPageUrl(2), album.albumUrl()));
            return pages;
        });
    }
}

std::vector<StoreAlbumPageRead> StoreFirstPages::take(qsizetype position) {
    addUpTo(position + 1 + m_ahead);
    std::optional<std::vector<StoreAlbumPageRead>> got = m_work.take(size_t(position));
    return got ? std::move(*got) : std::vector<StoreAlbumPageRead>();
}
