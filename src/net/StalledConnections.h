// A connection many transfers share (HTTP/2: every request to a host is a stream of one connection) can stop
// passing data and stay open. After a transfer to a site that multiplexes got nothing for its limit, that
// connection is taken as dead: every transfer to the site that began before is ended at once (each may be
// tried once more), and the next transfers open a new connection instead of joining it. So one stall costs
// one time-out, not every transfer after it.
#pragma once

#include <QString>

#include <chrono>

typedef void CURL;

namespace StalledConnections {

using Clock = std::chrono::steady_clock;

// "scheme://host:port" of an address: the transfers that may share a connection.
QString SiteOf(const QString& url);
// Which protocol a response of the site came over: multiplexed (HTTP/2 or later) or one transfer at a time.
void NoteProtocol(const QString& site, bool multiplexed);
// Whether the site's transfers share a connection: a TLS site, where HTTP/2 is asked for, unless it answered
// over HTTP/1.x; never over plain HTTP.
bool Multiplexes(const QString& site);
// A transfer to the site got no data for its limit.
void NoteStall(const QString& site);
// Whether a transfer to the site that began then was on a connection found dead since.
bool BeganBeforeStall(const QString& site, Clock::time_point began);
// A new transfer to the site keeps away from a connection found dead: its own connection within a second of
// the stall, and no connection older than the stall afterwards.
void AvoidStalled(CURL* curl, const QString& site);

} // namespace StalledConnections
