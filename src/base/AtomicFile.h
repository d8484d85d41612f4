// Writes a whole file so that readers see either the old content or the new, never a half-written one.
#pragma once

#include "base/FileDescriptor.h"

#include <QByteArray>
#include <QString>

// The process's umask, read once.
unsigned ProcessUmask();

// Writes to a hidden temporary file in the same folder, then renames it over path.
// mode is the new file's permission bits (before the umask only when applyUmask is set). Without sync the
// data is not forced to the disk first: for a file that another one's sync covers, or that the next run
// writes again.
bool WriteFileAtomically(const QString& path, const QByteArray& data, unsigned mode, bool applyUmask,
                         bool sync = true);

// Temporary files (".norvale-part-*" of pictures in transfer, ".norvale-save-*" of files being replaced) are
// locked by whoever writes them, for as long as the descriptor is open.
bool LockTemporary(int fd);
// Creates folder/.norvale-KIND-XXXXXX already locked: it is made under a name no clean-up takes while young
// and renamed once locked, so a clean-up never sees it unlocked. path receives the name; the descriptor is
// invalid (errno set) on failure.
UniqueFd CreateLockedTemporary(const QString& folder, const char* kind, QByteArray& path);
// Removes the temporaries of a folder that nobody writes any more (a killed run's): unlocked ones, and the
// names of ones being created only when a minute old.
void RemoveAbandonedTemporaries(const QString& folder);
