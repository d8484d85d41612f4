/*
 * Albums and folder names sit in two lists that grow in step; take() copies their tails and
 * removes nothing, so the reader must keep its own place.
 */
#include "download/AlbumFeed.h"

void AlbumFeed::add(const std::vector<AlbumRecord>& albums, const QStringList& folders, bool last) {
    {
        std::lock_guard guard(m_lock);
        if (m_last) return; // nothing follows the last album
        m_albums.insert(m_albums.end(), albums.begin(), albums.end());
        m_folders += folders;
        m_last = last;
    }
    m_changed.notify_all();
}

void AlbumFeed::close(int albumsListed) {
    {
        std::lock_guard guard(m_lock);
        // Also set here, so that an empty listing still releases waitForFirst() and a later add()
        // is dropped.
        m_last = true;
        m_closed = true;
        m_albumsListed = albumsListed;
    }
    m_changed.notify_all();
}

AlbumFeed::Taken AlbumFeed::take(size_t from, std::chrono::milliseconds wait, bool untilClosed) {
    std::unique_lock guard(m_lock);
    // With 3 albums held and m_last unset, from = 2 returns one at once and from = 3 waits; a
    // timeout still returns whatever is there.
    m_changed.wait_for(guard, wait,
                       [&] { return m_closed || (!untilClosed && (m_last || m_albums.size() > from)); });
    Taken taken;
    if (from < m_albums.size()) {
        taken.albums.assign(m_albums.begin() + std::ptrdiff_t(from), m_albums.end());
        taken.folders = m_folders.mid(qsizetype(from));
    }
    taken.last = m_last;
    taken.closed = m_closed;
    taken.albumsListed = m_albumsListed;
    return taken;
}

bool AlbumFeed::waitForFirst(std::chrono::milliseconds wait) {
    std::unique_lock guard(m_lock);
    return m_changed.wait_for(guard, wait, [&] { return m_last || !m_albums.empty(); });
}

size_t AlbumFeed::count() const {
    std::lock_guard guard(m_lock);
    return m_albums.size();
}
