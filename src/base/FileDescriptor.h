// A file descriptor that closes itself, and the one write loop that survives interrupted writes.
#pragma once

#include <cstddef>
#include <unistd.h>

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            reset();
            m_fd = other.release();
        }
        return *this;
    }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes now; false when close reported an error (data may not have reached the disk).
    bool close() {
        if (m_fd < 0) return true;
        const int fd = release();
        return ::close(fd) == 0;
    }
    void reset() { close(); }

private:
    int m_fd;
};

// Writes every byte, retrying writes a signal interrupted; false on any other failure.
bool WriteAll(int fd, const char* data, size_t size);
// Up to size first bytes of the file at path (native encoding), with one open, one read and one close;
// false when it cannot be read (missing, a folder).
bool ReadFileHead(const char* path, char* into, size_t size, size_t& got);
