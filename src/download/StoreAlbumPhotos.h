// Reads every page of one album of today's photo site and hands each picture to the naming step.
#pragma once

#include "download/StoreAlbumRead.h"

#include <vector>

struct DownloadJobState;

// ahead: the album's first pages when they were read ahead (page 1 first).
void ParseStoreAlbumPhotos(DownloadJobState& job, int albumIndex, std::vector<StoreAlbumPageRead> ahead = {});
