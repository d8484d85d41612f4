// Reads every photo page of one album and hands each picture to the naming step.
#pragma once

#include "download/OriginalResolver.h"
#include "download/PagePrefetch.h"

#include <QString>

class JobHost;
struct DownloadJobState;

// With prefetch, detail pages come through it and the next one is asked for early (the original option).
// Original pages go through originals (one for the whole job keeps its workers' connections), else through
// one of the album's own.
void ParseClassicAlbumPhotos(DownloadJobState& job, int albumIndex, PagePrefetch* prefetch = nullptr,
                             OriginalResolver* originals = nullptr);
QString ClassicDetailPageAddress(const QString& albumUrl, int page);
// How a detail page is fetched, for a prefetch of the job.
PagePrefetch::Fetch ClassicDetailPageFetch(DownloadJobState& job);
// How a detail or original page is fetched, for the resolver of a job (with the stop it is given). On a
// failure the text says why ("host: cause").
OriginalResolver::Fetch ClassicPageFetch(JobHost& host);
// BOM FF FE and the text as UTF-16LE, no line end added; no path writes "1.txt" in the current folder.
void WriteUnicodeTextFile(const QString& path, const QString& text);
