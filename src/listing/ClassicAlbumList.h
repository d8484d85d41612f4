// Reads a member's album list page by page (or the one album an address names) into the listing.
#pragma once

#include <QString>

class ListingRun;

// failure gets "host: cause" when a page could not be fetched at all.
void FetchClassicAlbumList(ListingRun& run, const QString& address, QString* failure = nullptr);
