// A listing's albums on their way to a download that runs beside it: each album's folder is named as it is
// listed (as over the whole listing), and the albums a front end picks go into the feed when it says so (a
// page read, the listing's end). Called from the listing's thread; the counts from any.
#pragma once

#include "download/AlbumFeed.h"
#include "download/AlbumFolder.h"

#include <QList>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class ListedAlbums {
public:
    explicit ListedAlbums(const NamingRules& naming);

    const std::shared_ptr<AlbumFeed>& feed() const { return m_feed; }
    void listed(const AlbumRecord& album);
    // Picks, among the albums listed so far (the listing ended with them when ended), the places that follow
    // those picked before, in job order; last: no album follows.
    using Pick = std::function<void(const std::vector<AlbumRecord>& listed, bool ended, QList<int>& places,
                                    bool& last)>;
    // The albums picked go into the feed; true when they are its first.
    bool handOn(bool ended, const Pick& pick);
    // How many went into the feed.
    int chosen() const;

private:
    const std::shared_ptr<AlbumFeed> m_feed = std::make_shared<AlbumFeed>();
    mutable std::mutex m_lock;
    AlbumFolderNamer m_namer;
    std::vector<AlbumRecord> m_listed;
    QStringList m_folders;
    int m_chosen = 0;
};
