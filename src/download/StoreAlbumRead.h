// One album page of today's photo site read and parsed, on whichever thread read it, and the first pages of
// the albums after the one being collected, read a few at a time.
#pragma once

#include "base/ReadAhead.h"
#include "download/StoreAlbumPage.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class DownloadContext;
struct FetchRequest;

struct StoreAlbumPageRead {
    bool fetched = false;
    bool removed = false; // the store removed the album: asking again brings nothing
    QString failure;      // why nothing came, when it did not
    StoreAlbumPage page;  // parsed only when fetched and not removed
};

StoreAlbumPageRead ReadStoreAlbumPage(FetchRequest& req, const QString& url, const QString& referer);

class StoreFirstPages {
public:
    // albumUrls: the job's albums in job order (any layout; only store albums are read).
    StoreFirstPages(DownloadContext& job, QStringList albumUrls, int ahead);

    // The first pages of the album at this position of the job, read ahead side by side: page 1, and page 2
    // unless page 1 says it is the last (or is locked, empty or gone); none for an album of the classic pages
    // or after a stop. Positions are taken in order; each take reads one more album ahead.
    std::vector<StoreAlbumPageRead> take(qsizetype position);
    // An album the job took after the others (its albums come while the list is read).
    void append(const QString& albumUrl);

private:
    void addUpTo(qsizetype end);

    DownloadContext& m_job;
    QStringList m_urls;
    const int m_ahead;
    qsizetype m_added = 0;
    qsizetype m_wanted = 0; // albums read ahead once their addresses are there
    ReadAhead<std::vector<StoreAlbumPageRead>> m_work;
};
