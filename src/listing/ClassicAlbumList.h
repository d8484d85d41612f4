// Reads a member's album list page by page (or the one album an address names) into the album list.
#pragma once

#include <QString>

class JobState;
class JobHost;

struct AlbumRecord;

// failure gets "host: cause" when a page could not be fetched at all.
void ParseClassicAlbumList(JobState& state, JobHost& host, const QString& address,
                           QString* failure = nullptr);