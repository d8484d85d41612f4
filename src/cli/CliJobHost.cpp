/*
 * Reports a job on the command line and answers its questions from fields set beforehand. Problems
 * go straight to ErrorLine, while ordinary texts pass through notice, which --quiet silences.
 * Counters, outcomes and phase time are shared between threads under m_outLock, which is released
 * before a line is written. showProgress starts the phase clock and poolFinished stops it, so each
 * start needs its finish.
 */
#include "cli/CliJobHost.h"

#include "cli/CliTexts.h"
#include "cli/JsonLines.h"
#include "core/AlbumList.h"
#include "core/JobState.h"

#include <algorithm>

void CliJobHost::notice(const QString& text) {
    if (!quiet) ErrorLine(text);
}

void CliJobHost::setStageText(const QString& text) {
    notice(text);
}

void CliJobHost::setDetailText(const QString& text) {
    // Busy waits and the like: worth a look on a terminal, noise in a log.
    if (text.isEmpty() || !terminal) return;
    notice(text);
}

// Updates the counts under the lock, then shows the text after releasing it. A new job is
// recognised by an album starting while none is active, and only then do the counts return to
// zero.
void CliJobHost::showProgress(const DownloadProgress& progress, const QString& text) {
    using Step = DownloadProgress::Step;
    {
        std::lock_guard guard(m_outLock);
        // Events of several threads may arrive out of order; the counts only grow within a job.
        if (progress.step == Step::AlbumStarted && !m_active) m_last = {};
        m_active = progress.step != Step::JobEnded;
        // The maximum keeps a late event from turning the count back: 12 arriving after 13 leaves
        // 13.
        m_last.jobDone = std::max(m_last.jobDone, progress.jobDone);
        m_last.jobPictures = std::max(m_last.jobPictures, progress.jobPictures);
        m_last.jobAlbumsDone = std::max(m_last.jobAlbumsDone, progress.jobAlbumsDone);
        m_last.jobAlbums = progress.jobAlbums;
        if (progress.step == Step::PicturesStarted && m_activePools++ == 0)
            m_activeSince = std::chrono::steady_clock::now();
    }
    // The counts are the progress line's; the summary at the end is the command line's own.
    if (progress.step == Step::PicturesStarted) setDetailText(text);
}

void CliJobHost::showProblem(const QString& text) {
    ErrorLine(text);
}

void CliJobHost::albumFinished(const AlbumOutcome& outcome) {
    {
        std::lock_guard guard(m_outLock);
        m_outcomes.append(outcome);
    }
    // The record is looked up by the album's place in the list, so the list must still be the one
    // the job ran on.
    if (json) OutputLine(AlbumOutcomeJson(outcome, AlbumAt(m_state.m_pAlbumList, outcome.albumIndex)));
}

QList<AlbumOutcome> CliJobHost::outcomes() const {
    std::lock_guard guard(m_outLock);
    return m_outcomes;
}

CliJobHost::Counts CliJobHost::counts() const {
    std::lock_guard guard(m_outLock);
    return {m_active, m_last.jobDone, m_last.jobPictures, m_last.jobAlbumsDone, m_last.jobAlbums};
}

bool CliJobHost::message(const QString& text, MessageKind kind, const QString& caption) {
    // Question and answer are both hidden by --quiet, but the answer still takes effect.
    if (kind == MessageKind::YesNo) {
        // The summary counts what the answer left out.
        notice(CliText::Question(caption, text));
        notice(CliText::Answer(answerYes));
        return answerYes;
    }
    ErrorLine(CliText::Question(caption, text)); // the window's message boxes: errors and notices
    return true;
}

void CliJobHost::clearAlbumGrid() {
    std::lock_guard guard(m_outLock);
    m_rows = 0;
}

void CliJobHost::addAlbumRow(int albumIndex) {
    const AlbumRecord r = CutAlbumNameForRow(m_state.m_pAlbumList, albumIndex);
    int number = 0;
    {
        std::lock_guard guard(m_outLock);
        // The number is taken before the filters below, so a hidden row still uses one up. With
        // rows 1 and 3 complete and newOnly set, row 2 prints as 0002, the number --albums
        // expects.
        number = ++m_rows;
    }
    if (!printRows || (rowWanted && !rowWanted(number)) || (newOnly && r.bComplete)) return;
    if (json) {
        OutputLine(AlbumRowJson(number, r));
        return;
    }
    QString name = Printable(r.strName);
    name.replace(u'\t', u' ').replace(u'\n', u' ');
    OutputLine(QString::asprintf("%04d", number) + u'\t' + name + u'\t' +
               ShownAlbumText(CountText(r.nPicCount)) + u'\t' + ShownAlbumText(RemarkText(r.nFlags)) + u'\t' +
               (r.bComplete ? ShownAlbumText(CompleteRemarkText()) : QString()));
}

QList<int> CliJobHost::selectedAlbums() {
    // Without selectAll the indexes are returned as given, unchecked against the length of the
    // list.
    if (!selectAll) return selection;
    QList<int> all;
    for (int i = 0; i < AlbumCount(m_state.m_pAlbumList); ++i)
        all.append(i);
    return all;
}

bool CliJobHost::askPassword(const QString&, const QString& error, QString& password) {
    // Nobody to ask again: a refused password ends it, and so does none.
    if (!error.isEmpty()) {
        ErrorLine(error);
        return false;
    }
    if (storePassword.isEmpty()) {
        ErrorLine(CliText::StorePasswordNeeded());
        return false;
    }
    password = storePassword;
    return true;
}

int CliJobHost::openLoginBrowserAndWait(const QString& address) {
    notice(CliText::NoLoginBrowser(address));
    return 0;
}

double CliJobHost::downloadPhaseSeconds() const {
    std::lock_guard guard(m_outLock);
    return m_phaseSeconds;
}

void CliJobHost::poolFinished(int, int) {
    std::lock_guard guard(m_outLock);
    // Overlapping pools count once: one running from 0 to 10 s and another from 5 to 15 s add 15
    // s, not 20.
    if (m_activePools > 0 && --m_activePools == 0)
        m_phaseSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_activeSince).count();
}

void CliJobHost::openFolder(const QString& folder) {
    notice(CliText::OpenFolder(folder));
}
