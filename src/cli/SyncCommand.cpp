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
#include <QUrl>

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

int EntryStatus(const FollowSync& sync, bool checkOnly) {
    const FollowCheck& c = sync.check;
    if (c.failed()) return kExitEndedEarly;
    const bool cutShort = !c.listing.failure.isEmpty();
    int status = cutShort ? kExitListCutShort : kExitDone;
    if (checkOnly) return status;
    // Protected albums are left to the user, every sync: the download rule's 4 says so.
    if (sync.protectedAlbums() > 0) status = Worse(status, kExitProtectedSkipped);
    if (!sync.downloadBegun) return sync.stopped() > 0 ? kExitEndedEarly : status;
    const DownloadResult& r = sync.download;
    if (r.ending != DownloadEnding::Completed) return kExitEndedEarly;
    if (!r.failedPictures.isEmpty() || sync.failed() > 0) status = Worse(status, kExitPicturesFailed);
    return status;
}

class CliSyncEvents : public SyncEvents {
public:
    // Keeps references only: events, command and numbers must outlive this object.
    CliSyncEvents(CliJobEvents& events, const CommandLine& command, const QList<int>& numbers)
        : m_events(events), m_command(command), m_numbers(numbers) {}

    void downloadStarting(const FollowCheck& check) override {
        if (!m_command.quiet) ErrorLine(check.followed.address);
        // The progress line says which store it is on: "[2/3 shopb]".
        const QString host = QUrl(check.followed.address).host();
        m_events.setScope(QStringLiteral("[%1/%2 %3]")
                              .arg(check.entry + 1)
                              .arg(m_numbers.size())
                              .arg(host.section(u'.', 0, 0)));
    }
    DownloadEvents& downloadEvents() override { return m_events; }
    void synced(const FollowSync& sync) override {
        const FollowCheck& c = sync.check;
        const int status = EntryStatus(sync, m_command.checkOnly);
        const SyncCounts counts = CountsOf(sync, m_command.checkOnly);
        totals.exitStatus = Worse(totals.exitStatus, status);
        ++totals.entries;
        if (c.failed()) ++totals.failedEntries;
        totals.counts += counts;
        for (const QJsonValue& f : FailedAlbumsJson(c.followed.address, sync))
            totals.failedAlbums.append(f);
        totals.unlistedAlbums += c.unlistedAlbums;
        if (m_command.json) {
            OutputLine(SyncEntryJson(m_numbers.value(c.entry) + 1, sync, status, m_command.checkOnly));
            return;
        }
        OutputLine(CliText::SyncEntryLine(c.followed.address, !c.failed(), counts, c.unlistedAlbums,
                                          c.problem, m_command.checkOnly));
        for (const FollowSync::FailedAlbum& f : sync.failedAlbums())
            OutputLine(CliText::SyncFailedAlbumLine(c.followed.address, FailedAlbumText(f)));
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
    for (const QString& named : command.entries) {
        const int at = FindFollowed(all, named);
        if (at < 0) {
            ErrorLine(CliText::UsageError(CliText::NotFollowed(named)));
            return kExitUsage;
        }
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
        ProgressLine progress(events, events.terminal && !command.quiet);
        const auto job = runner.start(request, sync, events);
        if (!job.valid()) {
            ErrorLine(QString::fromLatin1(NO_JOB_THREAD_TEXT));
            return kExitEndedEarly;
        }
        job.wait();
    }
    const bool stopped = StopSignals::Requested();
    if (stopped) sync.totals.exitStatus = kExitEndedEarly;
    if (command.json)
        OutputLine(SyncSummaryJson(sync.totals));
    else
        ErrorLine(CliText::SyncSummary(sync.totals.entries, sync.totals.failedEntries, sync.totals.counts,
                                       command.checkOnly));
    return sync.totals.exitStatus;
}
