// Inflates a gzip or zlib body (the window bits of both, detected by their header).
#pragma once

#include "net/PageLimits.h"

#include <QByteArray>

#include <utility>

// Keeps what was inflated before a failure; the flag tells whether the stream ended cleanly.
// Output beyond the limit is a failure with nothing kept: a small bomb must not fill memory.
// tooLarge, when given, says whether it stopped because the text grew past the limit.
std::pair<QByteArray, bool> InflateBody(const QByteArray& bytes, qsizetype limit = MAX_PAGE_BYTES,
                                        bool* tooLarge = nullptr);
