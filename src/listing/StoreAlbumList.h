// Reads a store of today's photo site page by page (or the one album an address names) into the listing.
#pragma once

#include <QString>

class ListingRun;
struct StoreAddress;

// failure gets "host: cause" when a page could not be fetched. Returns the reason the store itself gave for
// showing no albums (a locked store left locked, a suspended store, a removed album), empty otherwise.
QString FetchStoreAlbumList(ListingRun& run, const StoreAddress& address, QString* failure);

QString StoreLockedText();    // the listing of a store left locked
QString StoreSuspendedText(); // "店铺暂停访问"
