// The IPv4 address of a host name, as dotted text (empty when it has none).
#pragma once

#include <QString>

QString ResolveHostAddress(const QString& host);
