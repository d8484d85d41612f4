// --cookies FILE: a Netscape cookies.txt (as browsers' export extensions write it) into the cookie store.
#pragma once

#include <QString>

// Adds every cookie line; reports each bad line with its number on standard error and skips it.
// Returns the number of cookies taken, or -1 when the file cannot be read.
int ImportCookieFile(const QString& path);
