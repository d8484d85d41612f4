// Settings that are texts of any length, kept in "settings.ini" of the data folder beside "soft.dat" (whose
// fields have fixed sizes): read when asked, so a change by another program counts at the next job.
#pragma once

#include <QString>

constexpr const char* TEXT_SETTINGS_FILE_NAME = "settings.ini";

// The setting "skip-titles": "|"-separated words of notice albums' titles; empty by default.
QString ReadSkipTitles(const QString& dataDir);
// False when the file could not be written.
bool WriteSkipTitles(const QString& dataDir, const QString& words);
// The setting "limit-rate": bytes a second for a whole job as curl writes them ("200k", "1M"); "0" or empty
// for no limit. Kept as written; its reader checks it.
QString ReadLimitRate(const QString& dataDir);
bool WriteLimitRate(const QString& dataDir, const QString& rate);
// The setting "streams": "auto" or the most transfers in flight to one host over HTTP/2. Kept as written;
// its reader checks it.
QString ReadStreams(const QString& dataDir);
bool WriteStreams(const QString& dataDir, const QString& streams);
// The window's proxy: its address without a password (a password is never written to a file); empty for the
// environment's proxy variables.
QString ReadProxy(const QString& dataDir);
bool WriteProxy(const QString& dataDir, const QString& addressWithoutPassword);
