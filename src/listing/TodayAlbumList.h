// Reads a store of today's photo site page by page (or the one album an address names) into the album list.
#pragma once

#include <QString>

class CoreState;
class JobHost;
struct TodayAddress;

// failure gets "host: cause" when a page could not be fetched.
void ParseTodayAlbumList(CoreState& state, JobHost& host, const TodayAddress& address, QString* failure);
