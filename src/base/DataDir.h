// The program's data folder: "soft.dat", the extension ini, the cookie file and the thumbnails live there.
#pragma once

#include <QString>

// --data-dir wins, then NORVALE_DATA_DIR, then $XDG_DATA_HOME/Norvale (~/.local/share/Norvale). A folder
// that does not exist yet is made, readable by the user only (mode 0700), with any missing folders above
// it. Absolute; ends in "/".
QString ResolveDataDir(const QString& fromCommandLine);
