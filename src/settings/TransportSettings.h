// The transport as the environment and the data folder's settings give it (see base/TransportConfig.h).
#pragma once

#include "base/TransportConfig.h"

#include <QString>

// NORVALE_CA_BUNDLE; NORVALE_PROXY, else the window's proxy setting; the setting limit-rate; the data
// folder's cookies.txt. dataDir ends in "/".
TransportConfig ReadTransportConfig(const QString& dataDir);
