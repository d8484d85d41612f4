// Writes a whole file so that readers see either the old content or the new, never a half-written one.
#pragma once

#include <QByteArray>
#include <QString>

// Writes to a hidden temporary file in the same folder, then renames it over path.
// mode is the new file's permission bits (before the umask only when applyUmask is set).
bool WriteFileAtomically(const QString& path, const QByteArray& data, unsigned mode, bool applyUmask);

// Temporary files (".norvale-part-*" of pictures in transfer, ".norvale-save-*" of files being replaced) are
// locked by whoever writes them, for as long as the descriptor is open.
bool LockTemporary(int fd);
// Removes the temporaries of a folder that nobody writes any more (a killed run's): unlocked, and not touched
// for a minute, so neither a transfer of this process nor a fresh one of another process is ever taken.
void RemoveAbandonedTemporaries(const QString& folder);
