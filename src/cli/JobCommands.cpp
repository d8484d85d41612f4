/*
 * Runs the list job and, for a download, a second job on the albums chosen from its result. Both
 * commands go through ListForCommand, and ListStatus turns the listing into an exit status that
 * also decides whether a download may follow. DownloadCommand sets up the events before listing,
 * narrows the albums to the wanted ones, runs the download under a progress line and copies the
 * result into a DownloadSummary, which supplies the final exit status.
 */
#include "cli/JobCommands.h"

#include "cli/CliJobEvents.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/DownloadSummary.h"
#include "cli/ExitStatus.h"
#include "cli/JsonLines.h"
#include "cli/ProgressLine.h"
#include "cli/StopSignals.h"
#include "cli/Terminal.h"
#include "core/JobRunner.h"
#include "download/DownloadJob.h"
#include "listing/ListJob.h"
#include "net/HttpFetch.h"
#include "settings/Settings.h"
#include "settings/TextSettings.h"

#include <chrono>

namespace {

// The address goes into the history only when albums were found, and in the form the listing
// holds, not as typed.
Listing ListForCommand(JobRunner& runner, SettingsStore& settings, CliJobEvents& events,
                       const CommandLine& command, bool downloadFollows) {
    ListRequest request{command.address, command.savePath, ReadSkipTitles(settings.dataDir())};
    request.downloadFollows = downloadFollows;
    const auto job = runner.start(request, events, events);
    if (!job.valid()) ErrorLine(QString::fromLatin1(NO_JOB_THREAD_TEXT)); // and nothing is listed
    Listing listing = job.result();
    if (!listing.albums.empty()) settings.addHistory(HistoryKind::Address, listing.address);
    return listing;
}

// The empty list is tested first, so a failure that left no albums gives kExitEndedEarly;
// kExitListCutShort means there are albums to work with.
int ListStatus(const Listing& listing) {
    if (listing.albums.empty()) return kExitEndedEarly;
    return listing.failure.isEmpty() ? kExitDone : kExitListCutShort;
}

} // namespace

int ListCommand(JobRunner& runner, SettingsStore& settings, CliJobEvents& events,
                const CommandLine& command) {
    return ListStatus(ListForCommand(runner, settings, events, command, false));
}

int DownloadCommand(JobRunner& runner, SettingsStore& settings, CliJobEvents& events,
                    const CommandLine& command) {
    // The events are set before the list job starts, because that job already reports to them.
    events.printRows = !command.json; // the JSON lines are the finished albums
    events.newOnly = command.newOnly;
    // The lambda keeps a reference to the command, so the command must live as long as the events
    // may call it.
    if (command.albumsGiven)
        events.rowWanted = [&command](int number) { return command.albums.contains(number); };
    const Listing listing = ListForCommand(runner, settings, events, command, true);
    const int listed = ListStatus(listing);
    // A list cut short still goes on to the download, a stopped one does not. The signal is asked
    // for as well, since it may come after the list job has ended and before the next one starts.
    if (listed == kExitEndedEarly || listing.stopped || StopSignals::Requested()) return kExitEndedEarly;

    const int count = static_cast<int>(listing.albums.size());
    // Holds positions in listing.albums, counted from 0: a list of three albums gives 0, 1 and 2.
    QList<int> chosen;
    if (command.albumsGiven) {
        for (const QString& part : command.albums.partsBeyond(count))
            ErrorLine(CliText::AlbumsNotInList(part, count));
        chosen = command.albums.indexesUpTo(count);
    } else {
        for (int i = 0; i < count; ++i)
            chosen.append(i);
    }
    // This also narrows albums given by number, so the choice can end up empty although the
    // numbers were in the list.
    if (command.newOnly) // the listing marked the albums its member folder's record holds, and notice albums
        chosen.removeIf([&listing](int i) {
            const AlbumRecord& r = listing.albums[size_t(i)];
            return r.complete || r.ignored || r.removed;
        });
    if (chosen.isEmpty()) {
        if (!command.newOnly) return kExitEndedEarly;
        // Keeping up with a store that has nothing new is no failure; a list cut short still says so.
        if (!command.quiet) ErrorLine(CliText::NoNewAlbums());
        DownloadSummary nothing;
        // Set by hand because it starts as false and no job runs here to set it.
        nothing.ranToEnd = true;
        nothing.listCutShort = listed == kExitListCutShort;
        if (command.json) OutputLine(SummaryJson(nothing));
        return nothing.exitStatus();
    }

    // The listing's record goes on to the download: the member folder's record is opened once.
    const DownloadRequest request =
        MakeDownloadRequest(listing, chosen, command.savePath, settings.downloadOptions());
    DownloadSummary summary;
    summary.albums = static_cast<int>(request.albums.size());
    // The counter runs on across jobs, so its value before the download is subtracted to leave out
    // the bytes of the listing.
    const int64_t bytesBefore = NetBytesReceived();
    const auto started = std::chrono::steady_clock::now();
    DownloadResult result;
    {
        // The block ends the progress line before the summary is printed: its destructor joins the
        // drawing thread and erases the line, which could otherwise be drawn into the summary
        // text.
        ProgressLine progress(events, events.terminal && !command.quiet);
        const auto job = runner.start(request, events, events);
        if (!job.valid()) {
            ErrorLine(QString::fromLatin1(NO_JOB_THREAD_TEXT));
            return kExitEndedEarly;
        }
        result = job.result();
    }
    summary.ranToEnd = result.ending == DownloadEnding::Completed;
    summary.listCutShort = listed == kExitListCutShort;
    summary.ended = result.albums;
    summary.failedPictures = result.failedPictures;
    summary.videosSkipped = result.videosSkipped;
    summary.videosFetched = result.videosFetched;
    summary.bigCopiesTaken = result.bigCopiesTaken;
    summary.picturesRemoved = result.picturesRemoved;
    summary.bytes = NetBytesReceived() - bytesBefore;
    summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    summary.downloadSeconds = events.downloadPhaseSeconds();
    // With --json both forms are given, the object through OutputLine and the text on standard
    // error.
    if (command.json) OutputLine(SummaryJson(summary));
    PrintSummary(summary, command.verbose);
    return summary.exitStatus();
}
