// The step before an album's first picture is named: its folder, made and cleaned of what a killed run left,
// and the history of its last complete download.
#pragma once

struct AlbumRecord;
struct DownloadJobState;
struct ST_SAVESET;

// The album's folder goes under the member folder already in the picture list (unless the folder options
// give it no name of its own).
void PrepareAlbumFolder(DownloadJobState& job, const AlbumRecord& album, const ST_SAVESET& set);
