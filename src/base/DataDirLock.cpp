/*
 * Holds an exclusive flock on the folder for the object's lifetime. Each object opens the folder
 * anew, so a second one on the same thread would wait forever for the first.
 */
#include "base/DataDirLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

DataDirLock::DataDirLock(const QString& folder) {
    // The folder itself is locked: nothing is added to it.
    const QString path = folder.isEmpty() ? QStringLiteral(".") : folder;
    m_fd = UniqueFd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!m_fd.valid()) return;
    // A signal can interrupt the wait, which then starts again; other errors end it.
    while (::flock(m_fd.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
}

DataDirLock::~DataDirLock() {
    if (m_fd.valid()) ::flock(m_fd.get(), LOCK_UN);
}
