#include "base/FileDescriptor.h"

#include <cerrno>

#include <fcntl.h>

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, so the loop cannot spin without progress.
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadFileHead(const char* path, char* into, size_t size, size_t& got) {
    got = 0;
    const UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return false;
    ssize_t n;
    do {
        n = ::read(fd.get(), into, size);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return false;
    got = size_t(n);
    return true;
}
