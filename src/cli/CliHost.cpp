/*
 * Shows a job's events as terminal lines: messages go through Err to standard error, album rows to
 * standard output. Callers of Err already hold m_outLock and Err then takes TerminalLock, so the
 * two must be taken in that order everywhere. The start text in setDetailText and the call of
 * poolFinished together time the download phase.
 */
#include "cli/CliHost.h"

#include "core/CoreState.h"
#include "listing/AlbumList.h"

#include <cstdio>
#include <unistd.h>

// One lock for the whole process, built on first use, which C++ makes thread-safe for a local
// static.
std::mutex& TerminalLock() {
    static std::mutex lock;
    return lock;
}

QString Printable(const QString& text) {
    QString out = text;
    // Done before the loop, which would otherwise turn the "\r" of each line end into "?". An
    // escape character in a title also becomes "?" and cannot drive the terminal.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control && c != u'\t' && c != u'\n') c = u'?';
    return out;
}

// A text line on standard error; on a terminal it first clears the progress line it may share.
static void Err(const QString& text) {
    static const bool terminal = ::isatty(STDERR_FILENO);
    std::lock_guard guard(TerminalLock());
    std::fprintf(stderr, "%s%s\n", terminal ? "\r\033[K" : "", Printable(text).toUtf8().constData());
    std::fflush(stderr);
}

void CliHost::setStageText(const QString& text) {
    std::lock_guard guard(m_outLock);
    Err(text);
}

void CliHost::setDetailText(const QString& text) {
    if (text.isEmpty()) return;
    // The start of a pool is recognised by this exact text; reworded elsewhere, the phase time
    // would stay 0.
    if (text == QString::fromUtf16(u"已开始下载图片")) {
        std::lock_guard guard(m_outLock);
        if (m_activePools++ == 0) m_activeSince = std::chrono::steady_clock::now();
    }
    // On a terminal the progress line shows the running counts.
    if (quietCounts &&
        (text.startsWith(QString::fromUtf16(u"已下载")) || text.startsWith(QString::fromUtf16(u"已获取到"))))
        return;
    std::lock_guard guard(m_outLock);
    Err(text);
}

bool CliHost::message(const QString& text, MessageKind kind, const QString& caption) {
    std::lock_guard guard(m_outLock);
    Err(QStringLiteral("[%1] %2").arg(caption.isEmpty() ? QStringLiteral("Norvale") : caption, text));
    // Only a yes/no question depends on answerYes; other kinds are just shown and count as
    // accepted.
    if (kind == MessageKind::YesNo) {
        Err(answerYes ? QStringLiteral("-> yes (--yes)") : QStringLiteral("-> no (--no)"));
        return answerYes;
    }
    return true;
}

void CliHost::clearAlbumGrid() {
    std::lock_guard guard(m_outLock);
    m_rows = 0;
}

void CliHost::addAlbumRow(int albumIndex) {
    const ST_PERLISTRECORD r = CutAlbumNameForRow(m_state.m_pAlbumList, albumIndex);
    std::lock_guard guard(m_outLock);
    // Counted even when rows are not printed.
    ++m_rows;
    if (!printRows) return;
    QString name = Printable(r.strName);
    // Tabs separate the columns and a newline ends the row, so neither may remain in a name.
    name.replace(u'\t', u' ').replace(u'\n', u' ');
    const QString line = QString::asprintf("%04d", m_rows) + u'\t' + name + u'\t' + CountText(r.nPicCount) +
                         u'\t' + RemarkText(r.nFlags);
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QList<int> CliHost::selectedAlbums() {
    if (!selectAll) return selection;
    QList<int> all;
    for (int i = 0; i < AlbumCount(m_state.m_pAlbumList); ++i)
        all.append(i);
    return all;
}

int CliHost::openLoginBrowserAndWait(const QString& address) {
    std::lock_guard guard(m_outLock);
    Err(QStringLiteral(
            "No login browser on the command line; unlock %1 in the window, or put its cookie into "
            "the cookie file of the data folder.")
            .arg(address));
    return 0;
}

double CliHost::downloadPhaseSeconds() const {
    return m_phaseSeconds;
}

void CliHost::poolFinished(int seconds, int pictures) {
    std::lock_guard guard(m_outLock);
    // The clock stops when the last overlapping pool ends; a finish without a start is ignored.
    if (m_activePools > 0 && --m_activePools == 0)
        m_phaseSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_activeSince).count();
    Err(QStringLiteral("pool: %1 pictures in %2 s").arg(pictures).arg(seconds));
}

void CliHost::openFolder(const QString& folder) {
    std::lock_guard guard(m_outLock);
    Err(QStringLiteral("folder: %1").arg(folder));
}
