// The albums the window showed when it closed, kept in the data folder ("last-listing.json") and shown
// again at the next start, so closing the window never loses a long listing. The file is outside input:
// names are cleaned as a listing cleans them, and only web addresses are taken.
#pragma once

#include "core/AlbumList.h"
#include "core/Listing.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

struct LastListing {
    QString address;    // the address listed
    QDateTime listedAt; // when its listing ended
    MemberFacts member;
    std::vector<AlbumRecord> albums; // in the site's order
    QList<int> selected;             // indexes into albums
    int sortColumn = -1;             // the grid's sort; -1: the site's order
    bool sortAscending = true;
    bool cut = false; // the listing ended on a page that could not be read

    static QString FilePath(const QString& dataDir); // dataDir ends in "/"
    // None when there is no file or it holds no usable listing.
    static std::optional<LastListing> Load(const QString& dataDir);
    // Through a temporary file: a crash leaves the previous file whole. False when it could not be written.
    bool save(const QString& dataDir) const;
    static void Remove(const QString& dataDir);
};
