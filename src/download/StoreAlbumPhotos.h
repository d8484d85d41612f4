// Reads every page of one album of today's photo site and hands each picture to the naming step.
#pragma once

struct DownloadJobState;

void ParseStoreAlbumPhotos(DownloadJobState& job, int albumIndex);
