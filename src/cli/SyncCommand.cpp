/*
 * Runs one sync job over chosen entries of the follow list and turns each result into an output
 * line and a share of the exit status. SyncCommand resolves the named addresses to positions in
 * the list, fills a SyncRequest and waits for the runner's job. Meanwhile CliSyncEvents receives
 * the entries' results, prints them and adds them to its totals. Once the wait is over, those
 * totals give the summary and the returned status, with Worse deciding which of two statuses
 * stands.
 */
#include "cli/SyncCommand.h"

#include "cli/CliJobEvents.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/FollowJson.h"
#include "cli/ProgressLine.h"
#include "cli/StopSignals.h"
#include "cli/Terminal.h"
#include "core/JobRunner.h"
#include "follow/FollowSync.h"
#include "settings/Settings.h"
#include "settings/TextSettings.h"

#include <QDir>

namespace {

// The download rule's order: an early end, failed pictures, a list cut short, protected albums left out.
int Rank(int status) {
    switch (status) {
    case kExitEndedEarly:
        return 4;
    case kExitPicturesFailed:
        return 3;
    case kExitListCutShort:
        return 2;
    case kExitProtectedSkipped:
        return 1;
    default:
        return 0;
    }
}

// On equal ranks a stays, so a status of rank 0 never replaces one already held.
// Worse(kExitListCutShort, kExitPicturesFailed) compares 2 with 3 and gives kExitPicturesFailed.
int Worse(int a, int b) {
    return Rank(b) > Rank(a) ? b : a;
}

// Goes from the check to the download: sync.download is read only once a download has begun, and
// before that the entry can only have failed its check or had its listing cut short.
int EntryStatus(const FollowSync& sync) {
    const FollowCheck& c = sync.check;
    if (c.failed()) return kExitEndedEarly;
    const bool cutShort = !c.listing.failure.isEmpty();
    if (!sync.downloadBegun) return cutShort ? kExitListCutShort : kExitDone;
    const DownloadResult& r = sync.download;
    if (r.ending != DownloadEnding::Completed) return kExitEndedEarly;
    int status = cutShort ? kExitListCutShort : kExitDone;
    // A listing cut short enters here with rank 2, so failed pictures (3) replace it, while a
    // protected album (1) in the loop below does not.
    if (!r.failedPictures.isEmpty() || sync.failed() > 0) status = Worse(status, kExitPicturesFailed);
    for (const AlbumOutcome& o : r.albums)
        if (o.end == AlbumOutcome::End::Protected) status = Worse(status, kExitProtectedSkipped);
    return status;
}

class CliSyncEvents : public SyncEvents {
public:
    // Keeps references only: events, command and numbers must outlive this object.
    CliSyncEvents(CliJobEvents& events, const CommandLine& command, const QList<int>& numbers)
        : m_events(events), m_command(command), m_numbers(numbers) {}

    void downloadStarting(const FollowCheck& check) override {
        if (!m_command.quiet) ErrorLine(check.followed.address);
    }
    DownloadEvents& downloadEvents() override { return m_events; }
    void synced(const FollowSync& sync) override {
        const FollowCheck& c = sync.check;
        const int status = EntryStatus(sync);
        totals.exitStatus = Worse(totals.exitStatus, status);
        ++totals.entries;
        if (c.failed()) ++totals.failedEntries;
        totals.fresh += int(c.fresh.size());
        totals.downloaded += sync.downloaded();
        totals.failed += sync.failed();
        totals.unlisted += c.unlisted;
        if (m_command.json) {
            // c.entry counts within the request, which holds just the chosen entries; m_numbers
            // leads back to the place in the whole list, counted from 1. With numbers {4, 1},
            // entry 0 is reported as 5.
            OutputLine(SyncEntryJson(m_numbers.value(c.entry) + 1, sync, status, m_command.checkOnly));
            return;
        }
        OutputLine(CliText::SyncEntryLine(c.followed.address, !c.failed(), int(c.fresh.size()),
                                          sync.downloaded(), sync.failed(), c.unlisted, c.problem,
                                          m_command.checkOnly));
    }

    SyncTotals totals;

private:
    CliJobEvents& m_events;
    const CommandLine& m_command;
    const QList<int>& m_numbers; // each entry's place in the follow list
};

} // namespace

int SyncCommand(JobRunner& runner, SettingsStore& settings, CliJobEvents& events,
                const CommandLine& command) {
    QList<FollowEntry> all;
    if (!ReadFollowList(settings.dataDir(), all)) {
        ErrorLine(CliText::FollowListUnreadable(
            QDir(settings.dataDir()).filePath(QLatin1String(FOLLOW_LIST_FILE_NAME))));
        return kExitEndedEarly;
    }
    QList<int> numbers;
    // Every name is resolved before the job starts, so one unknown address ends the command with
    // nothing synced.
    for (const QString& named : command.entries) {
        const int at = FindFollowed(all, named);
        if (at < 0) {
            ErrorLine(CliText::UsageError(CliText::NotFollowed(named)));
            return kExitUsage;
        }
        // An address named twice is synced once; the order of first mention is kept.
        if (!numbers.contains(at)) numbers.append(at);
    }
    if (command.entries.isEmpty())
        for (int i = 0; i < all.size(); ++i)
            numbers.append(i);
    if (numbers.isEmpty()) {
        ErrorLine(CliText::NothingFollowed());
        return kExitEndedEarly;
    }

    SyncRequest request;
    request.dataDir = settings.dataDir();
    // Same order as numbers, which CliSyncEvents relies on to find an entry's place again.
    for (int at : std::as_const(numbers))
        request.entries.append(all[at]);
    request.skipTitles = ReadSkipTitles(settings.dataDir());
    request.options = settings.downloadOptions();
    request.checkOnly = command.checkOnly;

    events.printRows = false;
    events.json = false; // the entries' lines are the output
    CliSyncEvents sync(events, command, numbers);
    sync.totals.checkOnly = command.checkOnly;
    {
        // The block destroys the progress line before the summary is printed.
        ProgressLine progress(events, events.terminal && !command.quiet);
        const auto job = runner.start(request, sync, events);
        if (!job.valid()) {
            ErrorLine(QString::fromLatin1(NO_JOB_THREAD_TEXT));
            return kExitEndedEarly;
        }
        job.wait();
    }
    const bool stopped = StopSignals::Requested();
    // A stop request overrides the entries' own statuses, even when those already synced all went
    // well.
    if (stopped) sync.totals.exitStatus = kExitEndedEarly;
    if (command.json)
        OutputLine(SyncSummaryJson(sync.totals));
    else
        ErrorLine(CliText::SyncSummary(sync.totals.entries, sync.totals.failedEntries, sync.totals.fresh,
                                       sync.totals.downloaded, sync.totals.failed, sync.totals.unlisted,
                                       command.checkOnly));
    return sync.totals.exitStatus;
}
