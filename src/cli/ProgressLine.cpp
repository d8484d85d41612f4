/*
 * Redraws one status line on standard error about twice a second from a thread of its own, using
 * the counts of the job events and the network byte counter. The constructor starts the thread
 * only when the line is shown, and the destructor stops it and erases the line.
 */
#include "cli/ProgressLine.h"

#include "cli/CliJobEvents.h"
#include "cli/CliTexts.h"
#include "net/HttpFetch.h"

#include <chrono>
#include <cstdio>

ProgressLine::ProgressLine(CliJobEvents& events, bool shown) : m_events(events) {
    if (shown) m_thread = std::thread([this] { run(); });
}

ProgressLine::~ProgressLine() {
    // The join comes before the erasing, or the thread could draw once more afterwards. It may
    // wait out the current sleep of half a second.
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
        std::lock_guard guard(TerminalLock());
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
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
        // Half the old rate and half the new one smooths the jumps: a steady 4 MB/s shows as 2, 3,
        // then 3.5.
        if (secs > 0) rate = 0.5 * rate + 0.5 * double(bytes - lastBytes) / secs;
        lastBytes = bytes;
        last = now;
        const CliJobEvents::Counts c = m_events.counts();
        if (!c.active) continue;
        const QByteArray line = CliText::ProgressLine(c.picturesDone, c.picturesKnown, c.albumsDone, c.albums,
                                                      rate / (1024.0 * 1024.0))
                                    .toUtf8();
        std::lock_guard guard(TerminalLock());
        std::fprintf(stderr, "\r\033[K%s", line.constData());
        std::fflush(stderr);
    }
}
