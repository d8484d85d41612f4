// Writes a whole file so that readers see either the old content or the new, never a half-written one.
#pragma once

#include <QByteArray>
#include <QString>

// Writes to a hidden temporary file in the same folder, then renames it over path.
// mode is the new file's permission bits (before the umask only when applyUmask is set).
bool WriteFileAtomically(const QString& path, const QByteArray& data, unsigned mode, bool applyUmask);
