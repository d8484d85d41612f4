// Fetching a page of the photo site: the request every list and album page gets, and why a fetch failed.
#pragma once

#include "net/HttpFetch.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>

// A store page the site's front refused (HTTP 567) is asked for again after one visit to the store's home
// page (whose cookies the cookie store keeps): this many more tries, the pauses between them growing (the
// request routine's refusal waits).
constexpr int STORE_REFUSED_TRIES = REFUSED_WAITS;
// The cause of a failure when the front refused every try.
QString StoreRefusedText();

// A page request with the tries, pauses and limits of the list and album pages; onBusyWait is told each
// wait a busy site asks for. A server error (5xx) is a failed try, asked again like a lost connection.
FetchRequest SitePageRequest(const std::atomic<uint8_t>* abortFlag,
                             std::function<void(int seconds)> onBusyWait);
// Fetches a store page with a browser's headers and "Referer: referer" into text. False with failure set
// ("host: cause") when no page arrived or the site answered with an error status; text then holds the
// error page the site sent, if any (a removed album, a suspended store).
// status, when given, gets the HTTP status of the last answer (0: none came).
bool FetchStorePage(FetchRequest& req, const QString& url, const QString& referer, QString& text,
                    QString& failure, long* status = nullptr);
// A page a busy site cut short (empty before the end the site announced) is asked for again after each of
// these pauses, in seconds; what comes then is the page.
constexpr int CUT_SHORT_PAUSES_S[] = {1, 2};
// Waits; the request's stop ends the wait at once.
void PauseUnlessStopped(const FetchRequest& req, std::chrono::milliseconds length);
// "host: cause" for a failed request, for the one line that explains why nothing came.
QString DescribeFailure(const QString& url, const FetchResult& resp);
