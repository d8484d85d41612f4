// A transport value the window could not use (see net/TransportSetup.h), in the window's words.
#pragma once

#include "net/TransportSetup.h"

#include <QString>

QString TransportProblemText(const TransportProblem& problem);
