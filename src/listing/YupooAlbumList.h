// Reads a member's album list page by page (or the one album an address names) into the album list.
#pragma once

#include <QString>

class CoreState;
class JobHost;

struct ST_PERLISTRECORD;

// failure gets "host: cause" when a page could not be fetched at all.
void ParseYupooAlbumList(CoreState& state, JobHost& host, const QString& address, QString* failure = nullptr);
// Adds the album and shows its row at once, so the grid fills while pages are read.
void AddAndShowAlbum(CoreState& state, JobHost& host, const ST_PERLISTRECORD& r);
