/*
 * Names each album's folder as it is listed and passes the albums a caller picks to the feed,
 * under one lock.
 */
#include "download/ListedAlbums.h"

ListedAlbums::ListedAlbums(const NamingRules& naming) : m_namer(naming) {}

void ListedAlbums::listed(const AlbumRecord& album) {
    std::lock_guard guard(m_lock);
    m_listed.push_back(album);
    m_folders.append(m_namer.next(album));
}

bool ListedAlbums::handOn(bool ended, const Pick& pick) {
    std::vector<AlbumRecord> albums;
    QStringList folders;
    bool last = ended;
    bool first = false;
    {
        std::lock_guard guard(m_lock);
        QList<int> places;
        // Runs with m_lock held, so pick must not call listed, handOn or chosen.
        pick(m_listed, ended, places, last);
        for (int i : places) {
            albums.push_back(m_listed[size_t(i)]);
            folders.append(m_folders[i]);
        }
        // Worked out before m_chosen rises, so true comes back only for the first albums handed
        // on.
        first = m_chosen == 0 && !albums.empty();
        m_chosen += static_cast<int>(albums.size());
        // Added under the lock, so that two hand-ons keep their order.
        if (!albums.empty() || last) m_feed->add(albums, folders, last);
    }
    return first;
}

int ListedAlbums::chosen() const {
    std::lock_guard guard(m_lock);
    return m_chosen;
}
