// One album-list page of a store turned into albums, with no network.
#pragma once

#include "core/AlbumList.h"

#include <QString>

#include <vector>

struct StoreListPage {
    std::vector<AlbumRecord> albums; // in card order, each with its album id
    bool paginated = false;          // the page shows page links or a page count
    int lastPage = 0;                // the page count it announces, 0 when none
    bool locked = false;             // the store shows its lock form instead of the list
    bool suspended = false;          // the store is suspended ("暂停访问")
};

// pageUrl is the page's own address: relative album links and protocol-relative covers resolve against it.
StoreListPage ParseStoreListPage(const QString& html, const QString& pageUrl);
