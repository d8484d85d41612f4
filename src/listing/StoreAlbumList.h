// Reads a store of today's photo site page by page (or the one album an address names) into the album list.
#pragma once

#include <QString>

class JobState;
class JobHost;
struct StoreAddress;

// failure gets "host: cause" when a page could not be fetched.
void ParseStoreAlbumList(JobState& state, JobHost& host, const StoreAddress& address, QString* failure);
