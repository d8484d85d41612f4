// The window's transport, read once at start-up from the environment and the data folder's settings and
// applied to every transfer (the login browser's proxy included); what cannot be used is left out and said in
// the window's words.
#pragma once

#include "net/TransportSetup.h"

#include <QString>
#include <QStringList>

// Applies the transport of the data folder (which ends in "/"); returns a line for each value left out.
QStringList StartTransport(const QString& dataDir);
QString TransportProblemText(const TransportProblem& problem);
