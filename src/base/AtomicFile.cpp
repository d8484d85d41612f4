#include "base/AtomicFile.h"

#include "base/FileDescriptor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static mode_t ProcessUmask() {
    // umask can only be read by setting it; do it once, before threads write files.
    static const mode_t mask = [] {
        const mode_t m = ::umask(022);
        ::umask(m);
        return m;
    }();
    return mask;
}

bool WriteFileAtomically(const QString& path, const QByteArray& data, unsigned mode, bool applyUmask) {
    const QFileInfo info(path);
    QByteArray tmpl = QFile::encodeName(info.absolutePath() + QStringLiteral("/.norvale-save-XXXXXX"));
    UniqueFd fd(::mkostemp(tmpl.data(), O_CLOEXEC));
    if (!fd.valid()) return false;
    LockTemporary(fd.get());
    bool ok = ::fchmod(fd.get(), applyUmask ? (mode & ~ProcessUmask()) : mode) == 0;
    ok = ok && WriteAll(fd.get(), data.constData(), static_cast<size_t>(data.size()));
    ok = (::fsync(fd.get()) == 0) && ok;
    ok = fd.close() && ok;
    if (ok) ok = ::rename(tmpl.constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok) ::unlink(tmpl.constData());
    return ok;
}

bool LockTemporary(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

void RemoveAbandonedTemporaries(const QString& folder) {
    const QDir dir(folder);
    const QDateTime aMinuteAgo = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QFileInfoList found =
        dir.entryInfoList({QStringLiteral(".norvale-part-*"), QStringLiteral(".norvale-save-*")},
                          QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& f : found) {
        if (f.lastModified().toUTC() > aMinuteAgo) continue;
        const QByteArray path = QFile::encodeName(f.absoluteFilePath());
        const UniqueFd fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        // Held by a writer (this process or another): not abandoned.
        if (fd.valid() && LockTemporary(fd.get())) ::unlink(path.constData());
    }
}
