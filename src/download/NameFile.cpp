/*
 * Writes name lines as raw UTF-16 code units, two bytes each, with the BOM going in only with the
 * first line.
 */
#include "download/NameFile.h"

#include "base/AtomicFile.h"
#include "base/FileDescriptor.h"

#include <QFile>

#include <fcntl.h>

void AppendNameLine(const QString& path, const QString& nameText, bool first) {
    const QString line = nameText + QStringLiteral("\r\n");
    const QByteArray bytes(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
    if (first) {
        WriteFileAtomically(path, QByteArray("\xFF\xFE", 2) + bytes, 0666, true);
        return;
    }
    // A link put there meanwhile is refused.
    const UniqueFd fd(
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
    // The open has no O_CREAT: if the file has vanished, the line is dropped rather than starting
    // a file without a BOM.
    if (fd.valid()) WriteAll(fd.get(), bytes.constData(), static_cast<size_t>(bytes.size()));
}
