/*
 * Defines the log categories, silent below warning level until a logging rule lowers it.
 */
#include "base/DebugLog.h"

Q_LOGGING_CATEGORY(lcText, "norvale.text", QtWarningMsg)
Q_LOGGING_CATEGORY(lcNet, "norvale.net", QtWarningMsg)
Q_LOGGING_CATEGORY(lcJob, "norvale.job", QtWarningMsg)
