#include "cli/ProgressLine.h"

#include "cli/CliJobEvents.h"
#include "cli/CliTexts.h"
#include "cli/Terminal.h"
#include "net/HttpFetch.h"

#include <chrono>
#include <cstdio>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The terminal's width in columns; 80 when it does not say.
int Columns() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

// Cut to fit one row (CJK and other wide characters take two columns), so that the line never wraps and
// "\r" always goes back to its start.
QString Fit(const QString& line, int columns) {
    int used = 0;
    QString fitted;
    for (const QChar c : line) {
        const char32_t u = c.unicode();
        const int width =
            (u >= 0x1100 && (u <= 0x115f || (u >= 0x2e80 && u <= 0xa4cf) || (u >= 0xac00 && u <= 0xd7a3) ||
                             (u >= 0xf900 && u <= 0xfaff) || (u >= 0xfe30 && u <= 0xfe4f) ||
                             (u >= 0xff00 && u <= 0xff60) || (u >= 0xffe0 && u <= 0xffe6)))
                ? 2
                : 1;
        if (used + width > columns - 1) break;
        used += width;
        fitted += c;
    }
    return fitted;
}

} // namespace

ProgressLine::ProgressLine(CliJobEvents& events, bool shown) : m_events(events) {
    m_events.foldStages = shown;
    if (shown) m_thread = std::thread([this] { run(); });
}

ProgressLine::~ProgressLine() {
    m_stop = true;
    m_events.foldStages = false;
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
        if (secs > 0) rate = 0.5 * rate + 0.5 * double(bytes - lastBytes) / secs;
        lastBytes = bytes;
        last = now;
        const CliJobEvents::Counts c = m_events.counts();
        if (!c.active) continue;
        const QString text = CliText::ProgressLine(c.scope, c.album, c.albums, c.albumName, c.picturesDone,
                                                   c.picturesKnown, rate / (1024.0 * 1024.0));
        const QByteArray line = Fit(Printable(text), Columns()).toUtf8();
        std::lock_guard guard(TerminalLock());
        std::fprintf(stderr, "\r\033[K%s", line.constData());
        std::fflush(stderr);
    }
}
