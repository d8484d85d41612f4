// Reads every page of one album of today's photo site and hands each picture to the album's collector.
#pragma once

#include "download/StoreAlbumRead.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class AlbumCollector;
class DownloadContext;

// The key of every item an album's pages hold now, read once more from its first page to its last; nothing
// when a page could not be read (or a stop came).
std::optional<QStringList> ReadStoreAlbumItemKeys(DownloadContext& job, const QString& albumAddress);

// ahead: the album's first pages when they were read ahead (page 1 first).
void FetchStoreAlbumPictures(AlbumCollector& album, std::vector<StoreAlbumPageRead> ahead = {});
