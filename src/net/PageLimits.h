// How much of a page is held in memory, and for how long a page may take.
#pragma once

#include <QtGlobal>

#include <cstdint>

// A page body (raw, and again after inflating) is held in memory: above this it fails like any failed
// page. The largest real list page is a few hundred KB; pictures go to files and are not capped by it.
constexpr qsizetype MAX_PAGE_BYTES = qsizetype(8) << 20;
// A page must arrive whole within this time, however it trickles (pictures have no such limit).
constexpr int32_t PAGE_TIME_LIMIT_MS = 120000;
