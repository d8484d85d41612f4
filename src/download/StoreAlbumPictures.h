// Reads every page of one album of today's photo site and hands each picture to the album's collector.
#pragma once

#include "download/StoreAlbumRead.h"

#include <vector>

class AlbumCollector;

// ahead: the album's first pages when they were read ahead (page 1 first).
void FetchStoreAlbumPictures(AlbumCollector& album, std::vector<StoreAlbumPageRead> ahead = {});
