// One album-list page turned into albums, with no network: what the list parser does with each page.
#pragma once

#include "core/AlbumList.h"

#include <QString>

#include <vector>

struct ClassicListPage {
    QString ownerDir;                // from the title, first page only (before the folder cleaning)
    std::vector<AlbumRecord> albums; // in box order
    bool hasSeparator = false;       // false: the listing stops here
    bool lastPage = false;           // the page carries the last-page marker
};

// separator is the box marker in use; the first page may switch it to the upper-case form for all pages.
ClassicListPage ParseClassicListPage(QString page, bool firstPage, QString& separator,
                                     const QString& address);
// One album's own page; false when the album is not to be added (a name over 300 characters).
bool ParseSingleAlbumPage(QString page, const QString& address, QString& ownerDir, AlbumRecord& r);
