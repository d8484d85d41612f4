#include "cli/CliJobHost.h"

#include "base/Utf16.h"
#include "core/AlbumList.h"
#include "core/JobState.h"

#include <cstdio>
#include <unistd.h>

std::mutex& TerminalLock() {
    static std::mutex lock;
    return lock;
}

QString Printable(const QString& text) {
    QString out = text;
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

void CliJobHost::setStageText(const QString& text) {
    std::lock_guard guard(m_outLock);
    Err(text);
}

void CliJobHost::setDetailText(const QString& text) {
    if (text.isEmpty()) return;
    std::lock_guard guard(m_outLock);
    Err(text);
}

void CliJobHost::showProgress(const DownloadProgress& progress, const QString& text) {
    switch (progress.step) {
    case DownloadProgress::Step::PicturesStarted: {
        std::lock_guard guard(m_outLock);
        if (m_activePools++ == 0) m_activeSince = std::chrono::steady_clock::now();
        m_downloading = true;
        break;
    }
    case DownloadProgress::Step::PictureDone:
        m_albumDone = progress.albumDone;
        m_albumPictures = progress.albumPictures;
        if (quietCounts) return; // the progress line shows it
        break;
    case DownloadProgress::Step::PictureFound:
        if (quietCounts) return;
        break;
    }
    setDetailText(text);
}

bool CliJobHost::message(const QString& text, MessageKind kind, const QString& caption) {
    std::lock_guard guard(m_outLock);
    Err(QStringLiteral("[%1] %2").arg(caption.isEmpty() ? QStringLiteral("Norvale") : caption, text));
    if (kind == MessageKind::YesNo) {
        Err(answerYes ? QStringLiteral("-> yes (--yes)") : QStringLiteral("-> no (--no)"));
        return answerYes;
    }
    return true;
}

void CliJobHost::clearAlbumGrid() {
    std::lock_guard guard(m_outLock);
    m_rows = 0;
}

void CliJobHost::addAlbumRow(int albumIndex) {
    const AlbumRecord r = CutAlbumNameForRow(m_state.m_pAlbumList, albumIndex);
    std::lock_guard guard(m_outLock);
    ++m_rows;
    if (!printRows) return;
    QString name = Printable(r.strName);
    name.replace(u'\t', u' ').replace(u'\n', u' ');
    const QString line = QString::asprintf("%04d", m_rows) + u'\t' + name + u'\t' + CountText(r.nPicCount) +
                         u'\t' + RemarkText(r.nFlags);
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QList<int> CliJobHost::selectedAlbums() {
    if (!selectAll) return selection;
    QList<int> all;
    for (int i = 0; i < AlbumCount(m_state.m_pAlbumList); ++i)
        all.append(i);
    return all;
}

bool CliJobHost::askPassword(const QString&, const QString& error, QString& password) {
    std::lock_guard guard(m_outLock);
    // Nobody to ask again: a refused password ends it, and so does none.
    if (!error.isEmpty()) {
        Err(error);
        return false;
    }
    if (storePassword.isEmpty()) {
        Err(U(u"此主页已加密：需要密码 (--store-password)"));
        return false;
    }
    password = storePassword;
    return true;
}

int CliJobHost::openLoginBrowserAndWait(const QString& address) {
    std::lock_guard guard(m_outLock);
    Err(QStringLiteral(
            "No login browser on the command line; unlock %1 in the window, or put its cookie into "
            "the cookie file of the data folder.")
            .arg(address));
    return 0;
}

double CliJobHost::downloadPhaseSeconds() const {
    return m_phaseSeconds;
}

void CliJobHost::poolFinished(int seconds, int pictures) {
    std::lock_guard guard(m_outLock);
    if (m_activePools > 0 && --m_activePools == 0) {
        m_phaseSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_activeSince).count();
        m_downloading = false;
    }
    Err(QStringLiteral("pool: %1 pictures in %2 s").arg(pictures).arg(seconds));
}

void CliJobHost::openFolder(const QString& folder) {
    std::lock_guard guard(m_outLock);
    Err(QStringLiteral("folder: %1").arg(folder));
}
