// Diagnostic trace: off unless enabled with QT_LOGGING_RULES="norvale.*.debug=true".
// Never log a cookie, a password or the cipher key.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcText)
Q_DECLARE_LOGGING_CATEGORY(lcNet)
Q_DECLARE_LOGGING_CATEGORY(lcJob)
