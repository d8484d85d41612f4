// A page response as text: inflated when asked, cut at its stop marker, decoded by its charset or the flags.
// HTML entities are left as sent.
#pragma once

#include "net/HttpFetch.h"
#include "text/CodePages.h"

#include <QString>

// flags: the TEXT_* values of text/CodePages.h.
QString ResponseToText(const FetchResult& response, unsigned flags);
