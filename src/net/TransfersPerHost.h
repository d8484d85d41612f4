// The loop holds each host to a number of transfers in flight, whoever sends them (list and album pages,
// pictures, covers, read-aheads): a transfer past it waits in the loop for room. The number starts at the
// job's threads; over HTTP/2 it doubles each round trip while the answers are clean, grows by one a round
// trip after the first sign of trouble, and never passes the streams ceiling; over HTTP/1.1 the transfers to
// a file (pictures, videos) never pass the threads and the limit never passes twice the threads, so that the
// pages they wait for go beside them. A busy or refusing answer (429, 503, 567) or a time-out halves it, once
// a round trip, never below 1; for a while after it, the limit grows back only to one less than was in flight
// then.
#pragma once

#include <QString>

#include <chrono>
#include <string>

// The ceiling of transfers in flight to a host over HTTP/2 without a setting ("streams auto"), and the
// highest one a setting may give.
constexpr int STREAMS_AUTO = 64;
constexpr int STREAMS_MAX = 64;

// The setting "streams": "auto" (0) or a number 1 to STREAMS_MAX. False for anything else.
bool ParseStreams(const QString& text, int& streams);
// "auto" for 0, else the number.
QString StreamsText(int streams);
// The HTTP/2 ceiling of every host from now on (0: auto), and the one in use.
void SetStreams(int streams);
int Streams();
// The start limit of every host (and the HTTP/1.1 limit of its pictures), at every job's start: a new number
// starts every host already met again; the same number leaves what the hosts taught (a download that begins
// beside its own listing does not undo the listing's refusals).
void SetTransfersPerHost(int threads);
// The host's limit now ("scheme://host:port"), and the most transfers it had in flight at once since the
// limits were last set.
int TransfersAllowed(const std::string& host);
int MostTransfersInFlight(const std::string& host);
// The host asked to be left alone (a busy answer's wait): its transfers waiting in the loop, and those that
// join them, are not sent before then. The ones in flight go on.
void HoldTransfersUntil(const std::string& host, std::chrono::steady_clock::time_point until);
