// Albums for a download that begins while its listing still runs. The front end adds the chosen albums in job
// order as the listing brings them and closes the feed when the listing ended; the download job takes them as
// they come. Shared by the two threads, under its own lock.
#pragma once

#include "core/AlbumList.h"

#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

class AlbumFeed {
public:
    // Albums after those added before, each with its folder name (empty: none of its own). last: no album
    // follows, so the job knows how many it downloads (the listing may still run).
    void add(const std::vector<AlbumRecord>& albums, const QStringList& folders, bool last);
    // The listing ended with this many albums (the "?7" naming escape): no album follows.
    void close(int albumsListed);

    struct Taken {
        std::vector<AlbumRecord> albums; // from the place asked for on
        QStringList folders;
        bool last = false;   // no album follows
        bool closed = false; // the listing ended
        int albumsListed = 0;
    };
    // The albums from place `from` on. When there are none yet (or, untilClosed, while the listing runs) it
    // waits up to `wait` for a change.
    Taken take(size_t from, std::chrono::milliseconds wait, bool untilClosed = false);
    // Waits up to `wait` for the first album, or for the word that none follows; true once either came.
    bool waitForFirst(std::chrono::milliseconds wait);
    size_t count() const;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<AlbumRecord> m_albums;
    QStringList m_folders;
    bool m_last = false;
    bool m_closed = false;
    int m_albumsListed = 0;
};
