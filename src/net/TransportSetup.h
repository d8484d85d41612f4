// Applies a transport configuration to every transfer of the process, once at start-up: the authorities,
// the proxy, the rate, the streams ceiling and the cookie store. A value that cannot be used is left out and
// named, for the front end to say in its own words (the window shows it, the command line refuses to run).
#pragma once

#include "base/TransportConfig.h"

#include <QList>
#include <QString>

struct TransportProblem {
    enum class What : unsigned char { Authorities, Proxy, Rate, Streams, Cookies };
    What what = What::Authorities;
    TransportValue value; // as it came; a proxy's password is never part of a problem's words
    QString why;
};

QList<TransportProblem> ApplyTransport(const TransportConfig& config);
