/*
 * Writes text to the two standard streams; the line functions share one mutex and first wipe a
 * progress line from the terminal.
 */
#include "cli/Terminal.h"

#include <cstdio>
#include <unistd.h>

std::mutex& TerminalLock() {
    static std::mutex lock;
    return lock;
}

QString Printable(const QString& text) {
    QString out = text;
    // Has to come before the loop, which would turn the "\r" of each pair into "?": "a\r\nb"
    // becomes "a\nb", a lone "\r" becomes "?".
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control && c != u'\t' && c != u'\n') c = u'?';
    return out;
}

bool ErrorIsTerminal() {
    static const bool terminal = ::isatty(STDERR_FILENO);
    return terminal;
}

void ErrorLine(const QString& text) {
    std::lock_guard guard(TerminalLock());
    std::fprintf(stderr, "%s%s\n", ErrorIsTerminal() ? "\r\033[K" : "", Printable(text).toUtf8().constData());
    std::fflush(stderr);
}

void OutputLine(const QString& text) {
    std::lock_guard guard(TerminalLock());
    if (ErrorIsTerminal()) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

void OutputText(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}
