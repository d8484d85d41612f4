#include "base/PendingFile.h"

#include "base/AtomicFile.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_lock;
std::function<void(const char*)> g_observer;
std::atomic<bool> g_observed{false};
std::atomic<bool> g_namelessAllowed{true};
std::mutex g_probeLock;
// Whether a file system makes nameless files that can be linked, learned at its first file; and what that
// says of each folder met.
std::unordered_map<dev_t, bool> g_namelessOn;
std::unordered_map<std::string, bool> g_namelessIn;

void Tell(const char* step) {
    if (!g_observed.load(std::memory_order_relaxed)) return;
    std::lock_guard guard(g_lock);
    if (g_observer) g_observer(step);
}

int OpenNameless(const QByteArray& folder) {
    return ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); // the umask applies
}

// Through /proc: linking the descriptor itself (AT_EMPTY_PATH) needs a privilege a user does not have.
bool LinkNameless(int fd, const char* name) {
    char self[40];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, self, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0;
}

QByteArray RandomSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    QByteArray s(6, '0');
    for (char& c : s)
        c = kChars[random() % (sizeof kChars - 1)];
    return s;
}

// Links the nameless file under a fresh hidden name of the folder, one that a clean-up leaves alone while
// young; the name, or empty with errno set.
QByteArray LinkHidden(int fd, const QByteArray& folder) {
    for (int i = 0; i < 16; ++i) {
        const QByteArray name = folder + "/.norvale-new-" + RandomSuffix();
        if (LinkNameless(fd, name.constData())) return name;
        if (errno != EEXIST) break;
    }
    return {};
}

// Tried once per file system with a file of its own: one that can be made but not linked (no /proc) is no
// use. One thread tries while the others wait, so that an album's first pictures do not each try; a folder
// met before is known by its path.
bool NamelessWorks(const QByteArray& folder) {
    if (!g_namelessAllowed.load(std::memory_order_relaxed)) return false;
    const std::string key = folder.toStdString();
    std::lock_guard guard(g_probeLock);
    if (const auto it = g_namelessIn.find(key); it != g_namelessIn.end()) return it->second;
    // A folder that is missing or closed to us says nothing of its file system: the named way tells why.
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (const auto it = g_namelessOn.find(st.st_dev); it != g_namelessOn.end())
        return g_namelessIn[key] = it->second;
    const UniqueFd probe(OpenNameless(folder));
    if (!probe.valid() && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    bool works = false;
    if (probe.valid()) {
        const QByteArray name = LinkHidden(probe.get(), folder);
        works = !name.isEmpty();
        if (works) ::unlink(name.constData());
    }
    g_namelessOn[st.st_dev] = works;
    return g_namelessIn[key] = works;
}

} // namespace

bool PendingFile::open(const QString& target) {
    discard();
    m_target = QFile::encodeName(target);
    const qsizetype slash = m_target.lastIndexOf('/');
    m_folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : m_target.left(slash);
    Tell("open");
    if (NamelessWorks(m_folder)) {
        m_fd = UniqueFd(OpenNameless(m_folder));
        return m_fd.valid();
    }
    // Hidden and short, so it never shows under a picture's name and fits any name length limit.
    m_fd = CreateLockedTemporary(QFile::decodeName(m_folder), "part", m_temporary);
    if (!m_fd.valid()) return false;
    ::fchmod(m_fd.get(), 0666 & ~ProcessUmask());
    return true;
}

bool PendingFile::keep() {
    if (!m_fd.valid()) {
        errno = EBADF;
        return false;
    }
    Tell("keep");
    if (!m_temporary.isEmpty()) {
        bool ok = m_fd.close();
        ok = ok && ::rename(m_temporary.constData(), m_target.constData()) == 0;
        const int error = errno;
        if (!ok) ::unlink(m_temporary.constData());
        m_temporary.clear();
        errno = error;
        return ok;
    }
    bool ok = LinkNameless(m_fd.get(), m_target.constData());
    if (!ok && errno == EEXIST) {
        // The name is taken (an older copy): replaced at once, as a rename replaces.
        const QByteArray hidden = LinkHidden(m_fd.get(), m_folder);
        ok = !hidden.isEmpty() && ::rename(hidden.constData(), m_target.constData()) == 0;
        const int error = errno;
        if (!ok && !hidden.isEmpty()) ::unlink(hidden.constData());
        errno = error;
    }
    const int error = errno;
    // A write error only reported at the close: what got the name is not the whole file.
    if (!m_fd.close() && ok) {
        const int closeError = errno;
        ::unlink(m_target.constData());
        errno = closeError;
        return false;
    }
    errno = error;
    return ok;
}

void PendingFile::discard() {
    if (!m_fd.valid() && m_temporary.isEmpty()) return;
    Tell("discard");
    m_fd.reset();
    if (!m_temporary.isEmpty()) ::unlink(m_temporary.constData());
    m_temporary.clear();
}

void ObservePendingFiles(std::function<void(const char* step)> observer) {
    std::lock_guard guard(g_lock);
    g_observer = std::move(observer);
    g_observed = bool(g_observer);
}

void AllowNamelessFiles(bool allowed) {
    g_namelessAllowed = allowed;
}
