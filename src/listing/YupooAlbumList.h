// Reads a member's album list page by page (or the one album an address names) into the album list.
#pragma once

#include <QString>

class CoreState;
class JobHost;

void ParseYupooAlbumList(CoreState& state, JobHost& host, const QString& address);
