// Following a store from now on: the albums it lists at that moment are marked as seen in the member folder's
// record, so no sync takes them for new; a download by hand still does.
#pragma once

#include "core/AlbumList.h"

#include <QString>

#include <cstdint>
#include <vector>

class MemberRecord;

// Marks every listed album with an address of its own as seen (those complete too: they stay complete).
// Returns how many were marked, -1 when the record was not written (why says why).
int MarkListedAsSeen(MemberRecord& record, const std::vector<AlbumRecord>& albums, int64_t now, QString& why);
