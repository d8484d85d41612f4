/*
 * Writes the data to a temporary file beside the target and renames it over the target only when
 * every step succeeded, so a failed write leaves the old file as it was.
 */
#include "core/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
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
    // Same folder as the target, since rename cannot cross file systems.
    QByteArray tmpl = QFile::encodeName(info.absolutePath() + QStringLiteral("/.norvale-save-XXXXXX"));
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // With applyUmask, mode 0666 under umask 022 becomes 0644.
    bool ok = ::fchmod(fd, applyUmask ? (mode & ~ProcessUmask()) : mode) == 0;
    const char* p = data.constData();
    qsizetype left = data.size();
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else {
            p += n;
            left -= n;
        }
    }
    // The call stands before "&& ok" so that it runs after a failure too; for close below, this
    // frees the descriptor.
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmpl.constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok) ::unlink(tmpl.constData());
    return ok;
}
