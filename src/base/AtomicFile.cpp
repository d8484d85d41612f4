#include "base/AtomicFile.h"

#include "base/FileDescriptor.h"
#include "base/PendingFile.h"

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
    PendingFile file;
    if (!file.open(QFileInfo(path).absoluteFilePath())) return false;
    // A new file has the umask's 0666 already.
    const mode_t wanted = applyUmask ? (mode & ~ProcessUmask()) : mode;
    bool ok = wanted == (0666 & ~ProcessUmask()) || ::fchmod(file.fd(), wanted) == 0;
    ok = ok && WriteAll(file.fd(), data.constData(), static_cast<size_t>(data.size()));
    if (sync) ok = ok && ::fsync(file.fd()) == 0;
    if (!ok) {
        const int error = errno;
        file.discard();
        errno = error;
        return false;
    }
    return file.keep();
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
