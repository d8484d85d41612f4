// Fetching a page of today's photo site: the request every such page gets, and why a fetch failed.
#pragma once

#include "net/URLSource2.h"

#include <QString>

#include <atomic>
#include <functional>

class JobHost;

// A page request with the tries, pauses and limits of the list and album pages; a busy site's waits are
// shown on the host.
ST_URLREQUEST SitePageRequest(const std::atomic<uint8_t>* abortFlag, JobHost& host);
// Shows each busy-site wait of the request on the host's progress line.
void ShowBusyWaits(ST_URLREQUEST& req, JobHost& host);
// Fetches url with "Referer: referer" into text. False with failure set ("host: cause") when no page
// arrived or the site answered with an error status.
bool FetchTodayPage(ST_URLREQUEST& req, const QString& url, const QString& referer, QString& text,
                    QString& failure);
// "host: cause" for a failed request, for the one line that explains why nothing came.
QString DescribeFailure(const QString& url, const ST_URLRESPONSE& resp);
