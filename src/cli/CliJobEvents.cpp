#include "cli/CliJobEvents.h"

#include "cli/CliTexts.h"
#include "cli/JsonLines.h"
#include "core/AlbumList.h"
#include "net/TransferFailure.h"

#include <algorithm>
#include <utility>

namespace {

// The list's fifth column: a notice album, else an album downloaded whole before.
QString MarkText(const AlbumRecord& r) {
    if (r.ignored) return ShownAlbumText(IgnoredRemarkText());
    if (r.removed) return ShownAlbumText(RemovedRemarkText());
    return r.complete ? ShownAlbumText(CompleteRemarkText()) : QString();
}

} // namespace

void CliJobEvents::say(const QString& text) {
    if (!quiet) ErrorLine(text);
}

void CliJobEvents::stageChanged(const QString& text) {
    if (foldStages) {
        std::lock_guard guard(m_outLock);
        if (m_downloading) { // the progress line names the album instead; the last stage is said at the end
            m_stage = text;
            return;
        }
    }
    say(text);
}

void CliJobEvents::listingStage(const QString& text) {
    say(text);
}

void CliJobEvents::setScope(const QString& scope) {
    std::lock_guard guard(m_outLock);
    m_scope = scope;
}

void CliJobEvents::downloadStarted(const DownloadStart& start) {
    std::lock_guard guard(m_outLock);
    m_jobAlbums = start.albums;
    m_album = 0;
    m_downloading = true;
}

void CliJobEvents::albumsAdded(const DownloadStart& more) {
    std::lock_guard guard(m_outLock);
    m_jobAlbums += more.albums;
}

void CliJobEvents::detailChanged(const QString& text) {
    // Busy waits and the like: worth a look on a terminal, noise in a log.
    if (text.isEmpty() || !terminal) return;
    say(text);
}

void CliJobEvents::progress(const DownloadProgress& progress, const QString& text) {
    using Step = DownloadProgress::Step;
    {
        std::lock_guard guard(m_outLock);
        // Events of several threads may arrive out of order; the counts only grow within a job.
        if (progress.step == Step::AlbumStarted && !m_active) m_last = {};
        if (progress.step == Step::AlbumStarted) m_album = std::max(m_album, progress.albumPosition);
        m_active = progress.step != Step::JobEnded;
        m_last.jobDone = std::max(m_last.jobDone, progress.jobDone);
        m_last.jobPictures = std::max(m_last.jobPictures, progress.jobPictures);
        m_last.jobAlbumsDone = std::max(m_last.jobAlbumsDone, progress.jobAlbumsDone);
        m_last.jobAlbums = std::max(m_last.jobAlbums, progress.jobAlbums); // more come while the list is read
        if (progress.step == Step::PicturesStarted && m_activePools++ == 0)
            m_activeSince = std::chrono::steady_clock::now();
    }
    // The counts are the progress line's; the summary at the end is the command line's own.
    if (progress.step == Step::PicturesStarted && !foldStages) detailChanged(text);
}

void CliJobEvents::problem(const QString& text) {
    ErrorLine(text);
}

void CliJobEvents::notice(const QString& text) {
    ErrorLine(CliText::Question(QString(), text)); // the window's message boxes: errors and notices
}

QString CliJobEvents::failureWords(const QString& failure) const {
    return CommandLineFailureText(failure);
}

void CliJobEvents::albumFinished(const AlbumOutcome& outcome) {
    AlbumRecord album;
    {
        std::lock_guard guard(m_outLock);
        album = m_listed.value(outcome.albumIndex);
    }
    if (json) OutputLine(AlbumOutcomeJson(outcome, album));
}

CliJobEvents::Counts CliJobEvents::counts() const {
    std::lock_guard guard(m_outLock);
    const QString name = m_album > 0 ? m_listed.value(m_jobAlbums.value(m_album - 1, -1)).name : QString();
    return {m_active, m_last.jobDone, m_last.jobPictures, m_last.jobAlbumsDone, m_last.jobAlbums, m_album,
            name,     m_scope};
}

bool CliJobEvents::askYesNo(const QString& text, const QString& caption) {
    // The summary counts what the answer left out.
    say(CliText::Question(caption, text));
    say(CliText::Answer(answerYes));
    return answerYes;
}

void CliJobEvents::albumListed(const AlbumRecord& r) {
    const int number = r.listIndex + 1;
    {
        std::lock_guard guard(m_outLock);
        m_listed.insert(r.listIndex, r);
    }
    if (!printRows || (rowWanted && !rowWanted(number)) ||
        (newOnly && (r.complete || r.ignored || r.removed)))
        return;
    if (json) {
        OutputLine(AlbumRowJson(number, r));
        return;
    }
    QString name = Printable(r.name);
    name.replace(u'\t', u' ').replace(u'\n', u' ');
    OutputLine(QString::asprintf("%04d", number) + u'\t' + name + u'\t' +
               ShownAlbumText(CountText(r.pictureCount)) + u'\t' + ShownAlbumText(RemarkText(r.flags)) +
               u'\t' + MarkText(r));
}

bool CliJobEvents::askPassword(const QString& store, const QString&, const QString& error,
                               QString& password) {
    // Nobody to ask again: a refused password ends it, and so does none for this store.
    if (!error.isEmpty()) {
        ErrorLine(error);
        return false;
    }
    const QString given = storePasswords.passwordFor(store);
    if (given.isEmpty()) {
        ErrorLine(CliText::StorePasswordNeeded());
        return false;
    }
    password = given;
    return true;
}

int CliJobEvents::openLoginBrowserAndWait(const QString& address) {
    say(CliText::NoLoginBrowser(address));
    return 0;
}

double CliJobEvents::downloadPhaseSeconds() const {
    std::lock_guard guard(m_outLock);
    return m_phaseSeconds;
}

void CliJobEvents::poolFinished(int, int) {
    std::lock_guard guard(m_outLock);
    if (m_activePools > 0 && --m_activePools == 0)
        m_phaseSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_activeSince).count();
}

void CliJobEvents::downloadEnded(const DownloadEnd& end) {
    QString last;
    {
        std::lock_guard guard(m_outLock);
        m_downloading = false;
        last = std::exchange(m_stage, QString());
    }
    if (!last.isEmpty()) say(last);
    if (!end.folderToOpen.isEmpty()) say(CliText::OpenFolder(end.folderToOpen));
}
