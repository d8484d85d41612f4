// The program's data folder: "soft.dat", the extension ini, the cookie file and the thumbnails live there.
#pragma once

#include <QString>

// --data-dir wins, then NORVALE_DATA_DIR, then the current folder at start-up. Ends in "/".
QString ResolveDataDir(const QString& fromCommandLine);
