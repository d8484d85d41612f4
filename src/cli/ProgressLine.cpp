#include "cli/ProgressLine.h"

#include "cli/CliJobHost.h"

#include "net/HttpFetch.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

ProgressLine::ProgressLine(CliJobHost& host) : m_host(host) {
    if (::isatty(STDERR_FILENO)) m_thread = std::thread([this] { run(); });
}

ProgressLine::~ProgressLine() {
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
        std::fprintf(stderr, "\r\033[K");
    }
}

void ProgressLine::run() {
    using namespace std::chrono;
    int64_t lastBytes = NetBytesReceived();
    auto last = steady_clock::now();
    double rate = 0;
    while (!m_stop) {
        std::this_thread::sleep_for(milliseconds(500));
        const auto now = steady_clock::now();
        const int64_t bytes = NetBytesReceived();
        const double secs = duration<double>(now - last).count();
        if (secs > 0) rate = 0.5 * rate + 0.5 * double(bytes - lastBytes) / secs;
        lastBytes = bytes;
        last = now;
        if (!m_host.downloading()) continue;
        std::lock_guard guard(TerminalLock());
        std::fprintf(stderr, "\r\033[K%d/%d pictures  %.1f MB/s", m_host.albumDone(), m_host.albumPictures(),
                     rate / (1024.0 * 1024.0));
        std::fflush(stderr);
    }
}
