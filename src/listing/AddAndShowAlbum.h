// The step both layouts' listings end each found album with.
#pragma once

class JobState;
class JobHost;
struct AlbumRecord;

// Adds the album and shows its row at once, so the grid fills while pages are read.
void AddAndShowAlbum(JobState& state, JobHost& host, const AlbumRecord& r);
