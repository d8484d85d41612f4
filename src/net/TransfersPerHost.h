// The loop holds each host to a number of transfers in flight, whoever sends them (list and album pages,
// pictures, covers, read-aheads): a transfer past it waits in the loop for room. The number starts at the
// job's threads; over HTTP/2 it doubles each round trip while the answers are clean, grows by one a round
// trip after the first sign of trouble, and never passes the streams ceiling; over HTTP/1.1 it never passes
// the threads. A busy or refusing answer (429, 503, 567) or a time-out halves it, once a round trip, never
// below 1.
#pragma once

#include <string>

// The default ceiling of transfers in flight to a host over HTTP/2 ("streams auto"), and the highest one.
constexpr int STREAMS_AUTO = 64;
constexpr int STREAMS_MAX = 64;

// The start (and HTTP/1.1) limit and the HTTP/2 ceiling of every host; a host already met starts again.
void SetTransfersPerHost(int threads, int streams);
// The host's limit now ("scheme://host:port"), and the most transfers it had in flight at once since the
// limits were last set.
int TransfersAllowed(const std::string& host);
int MostTransfersInFlight(const std::string& host);
