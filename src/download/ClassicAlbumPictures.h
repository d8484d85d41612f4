// Reads every detail page of one classic album and hands each picture to the album's collector.
#pragma once

#include "download/ClassicPageReadAhead.h"
#include "download/OriginalResolver.h"

#include <QString>

class AlbumCollector;
class DownloadContext;

// Detail pages come through pages (the next one is asked for early). Original pages go through originals
// (one for the whole job reads several side by side); without it, or with the large size, none is read.
void FetchClassicAlbumPictures(AlbumCollector& album, ClassicPageReadAhead& pages,
                               OriginalResolver* originals);
QString ClassicDetailPageAddress(const QString& albumUrl, int page);
// How a detail or original page is fetched (with the stop it is given). On a failure the text says why
// ("host: cause").
ClassicPageReadAhead::Fetch ClassicPageFetch(DownloadContext& job);
