/*
 * Writes a buffer in as many calls as it takes, since write may accept only part: after 4 of 10
 * bytes, the next round offers the other 6.
 */
#include "base/FileDescriptor.h"

#include <cerrno>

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
