#include "base/AtomicFile.h"

#include "base/FileDescriptor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

unsigned ProcessUmask() {
    // umask can only be read by setting it; do it once, before threads write files.
    static const mode_t mask = [] {
        const mode_t m = ::umask(022);
        ::umask(m);
        return m;
    }();
    return mask;
}

bool WriteFileAtomically(const QString& path, const QByteArray& data, unsigned mode, bool applyUmask,
                         bool sync) {
    const QFileInfo info(path);
    QByteArray tmpl;
    UniqueFd fd = CreateLockedTemporary(info.absolutePath(), "save", tmpl);
    if (!fd.valid()) return false;
    bool ok = ::fchmod(fd.get(), applyUmask ? (mode & ~ProcessUmask()) : mode) == 0;
    ok = ok && WriteAll(fd.get(), data.constData(), static_cast<size_t>(data.size()));
    if (sync) ok = (::fsync(fd.get()) == 0) && ok;
    ok = fd.close() && ok;
    if (ok) ok = ::rename(tmpl.constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok) ::unlink(tmpl.constData());
    return ok;
}

bool LockTemporary(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

UniqueFd CreateLockedTemporary(const QString& folder, const char* kind, QByteArray& path) {
    QByteArray young = QFile::encodeName(folder + QStringLiteral("/.norvale-new-XXXXXX"));
    UniqueFd fd(::mkostemp(young.data(), O_CLOEXEC));
    if (!fd.valid()) return fd;
    LockTemporary(fd.get());
    path = young;
    path.replace(young.size() - 10, 3, kind); // ".norvale-new-abcdef" -> ".norvale-part-abcdef"
    // The lock stays with the open file across the rename; never replace another's temporary.
    if (::renameat2(AT_FDCWD, young.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) != 0) {
        const int error = errno;
        ::unlink(young.constData());
        errno = error;
        return UniqueFd();
    }
    return fd;
}

void RemoveAbandonedTemporaries(const QString& folder) {
    const QDir dir(folder);
    const QDateTime aMinuteAgo = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QFileInfoList found =
        dir.entryInfoList({QStringLiteral(".norvale-part-*"), QStringLiteral(".norvale-save-*"),
                           QStringLiteral(".norvale-new-*")},
                          QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& f : found) {
        // One being created is locked a moment after it appears: only a minute-old one is abandoned.
        if (f.fileName().startsWith(QLatin1String(".norvale-new-")) && f.lastModified().toUTC() > aMinuteAgo)
            continue;
        const QByteArray path = QFile::encodeName(f.absoluteFilePath());
        const UniqueFd fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        // Held by a writer (this process or another): not abandoned.
        if (fd.valid() && LockTemporary(fd.get())) ::unlink(path.constData());
    }
}
