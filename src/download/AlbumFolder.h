// The step before an album's first picture is named: its folder, made and cleaned of what a killed run left,
// and the history of its last complete download.
#pragma once

#include <QStringList>

struct AlbumList;
struct AlbumRecord;
struct DownloadJobState;
struct ST_SAVESET;

// The album's folder goes under the member folder already in the picture list (unless the folder options
// give it no name of its own).
void PrepareAlbumFolder(DownloadJobState& job, const AlbumRecord& album, const ST_SAVESET& set);

// The final folder names of every album of the list, in list order: prefix, name and suffix with their
// escapes, cleaned and cut to the name limit. Two albums never end in one folder: a name already taken gets
// " (k)". The same list and options always give the same names, whichever albums are downloaded.
QStringList AlbumFolderNames(const AlbumList& albums, const ST_SAVESET& set);
