/*
 * Runs the list and download commands by starting jobs and turning their results into output and
 * an exit status. A download uses two jobs at once: the list job passes its events through a
 * ListingFeed, whose feed hands the chosen albums to the download job while later pages are still
 * being read. The order matters: the list result is awaited first, then the feed is closed, and
 * only then is the download's result collected. If no download was started, the end of
 * DownloadCommand decides between a failure and nothing new.
 */
#include "cli/JobCommands.h"

#include "cli/CliJobEvents.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/DownloadSummary.h"
#include "cli/ExitStatus.h"
#include "cli/JsonLines.h"
#include "cli/ListingFeed.h"
#include "cli/ProgressLine.h"
#include "cli/StopSignals.h"
#include "cli/Terminal.h"
#include "core/JobRunner.h"
#include "download/AlbumFeed.h"
#include "download/DownloadJob.h"
#include "listing/ListJob.h"
#include "net/HttpFetch.h"
#include "settings/Settings.h"
#include "settings/TextSettings.h"

#include <chrono>
#include <optional>

namespace {

Listing ListForCommand(JobRunner& runner, SettingsStore& settings, CliJobEvents& events,
                       const CommandLine& command) {
    ListRequest request{command.address, command.savePath, ReadSkipTitles(settings.dataDir())};
    const auto job = runner.start(request, events, events);
    // There is no early return: the code below goes on with a listing that holds no albums, so the
    // status becomes 1.
    if (!job.valid()) ErrorLine(QString::fromLatin1(NO_JOB_THREAD_TEXT)); // and nothing is listed
    Listing listing = job.result();
    // Only an address that listed something is remembered, in the form the listing gives it.
    if (!listing.albums.empty()) settings.addHistory(HistoryKind::Address, listing.address);
    return listing;
}

// Any album found makes the list usable: 12 albums with a failure give 5, 12 without one give 0,
// and none gives 1 whatever the cause. DownloadCommand relies on 1 meaning an empty list here.
int ListStatus(const Listing& listing) {
    if (listing.albums.empty()) return kExitEndedEarly;
    return listing.failure.isEmpty() ? kExitDone : kExitListCutShort;
}

} // namespace

int ListCommand(JobRunner& runner, SettingsStore& settings, CliJobEvents& events,
                const CommandLine& command) {
    return ListStatus(ListForCommand(runner, settings, events, command));
}

namespace {

// Everything a download found, summed up for the user; the exit status.
int Summarise(const CliJobEvents& events, const CommandLine& command, DownloadSummary& summary,
              const DownloadResult& result, bool stopped, int64_t bytesBefore,
              std::chrono::steady_clock::time_point started) {
    // The caller has already set albums and listCutShort; everything else is filled in here. A
    // completed download still does not count as run to its end when the listing was stopped.
    summary.ranToEnd = result.ending == DownloadEnding::Completed && !stopped;
    summary.ended = result.albums;
    summary.failedPictures = result.failedPictures;
    summary.videosSkipped = result.videosSkipped;
    summary.videosFetched = result.videosFetched;
    summary.bigCopiesTaken = result.bigCopiesTaken;
    summary.picturesRemoved = result.picturesRemoved;
    // The counter is read as a difference, so what was received before the download phase began is
    // left out. The seconds start at the same point.
    summary.bytes = NetBytesReceived() - bytesBefore;
    summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    summary.downloadSeconds = events.downloadPhaseSeconds();
    if (command.json) OutputLine(SummaryJson(summary));
    PrintSummary(summary, command.verbose);
    return summary.exitStatus();
}

} // namespace

int DownloadCommand(JobRunner& runner, SettingsStore& settings, CliJobEvents& events,
                    const CommandLine& command) {
    events.printRows = !command.json; // the JSON lines are the finished albums
    events.newOnly = command.newOnly;
    // The filter holds a reference to command, so command must live for as long as events may call
    // it.
    if (command.albumsGiven)
        events.rowWanted = [&command](int number) { return command.albums.contains(number); };
    const DownloadOptions options = settings.downloadOptions();
    // The download begins with the first album chosen while the rest of the list is read.
    ListingFeed feeding(events, command.albumsGiven ? &command.albums : nullptr, command.newOnly,
                        options.naming);
    ListRequest listRequest{command.address, command.savePath, ReadSkipTitles(settings.dataDir())};
    listRequest.downloadFollows = true;
    const auto listJob = runner.start(listRequest, feeding, events);
    if (!listJob.valid()) ErrorLine(QString::fromLatin1(NO_JOB_THREAD_TEXT)); // and nothing is listed
    // Waits for the first chosen album in short steps, so the loop also ends when the list job
    // finishes without having found one.
    while (listJob.running() && !feeding.feed()->waitForFirst(std::chrono::milliseconds(100))) {
    }

    const int64_t bytesBefore = NetBytesReceived();
    const auto started = std::chrono::steady_clock::now();
    std::optional<ProgressLine> progress;
    JobHandle<DownloadResult> downloadJob;
    // The feed is still empty if the list ended with nothing chosen, and after a stop no download
    // should begin. In both cases downloadJob stays invalid, which the code below tests.
    if (feeding.feed()->count() > 0 && !StopSignals::Requested()) {
        progress.emplace(events, events.terminal && !command.quiet);
        downloadJob =
            runner.start(MakeFedDownloadRequest(feeding.feed(), command.savePath, feeding.member(), options),
                         events, events);
        if (!downloadJob.valid()) {
            progress.reset();
            ErrorLine(QString::fromLatin1(NO_JOB_THREAD_TEXT));
            listJob.stop();
            listJob.wait(); // its events are this function's
            return kExitEndedEarly;
        }
    }
    // Waits for the rest of the list while the download, if there is one, is already working.
    const Listing& listing = listJob.result();
    // The total is known only now. The feed has to be closed before the download's result is
    // awaited, because until then more albums could still come.
    feeding.feed()->close(static_cast<int>(listing.albums.size()));
    if (!listing.albums.empty()) settings.addHistory(HistoryKind::Address, listing.address);
    const int listed = ListStatus(listing);
    // After a stop the listing may hold only the albums read so far. With 30 read of 60, album 45
    // would otherwise be reported as not in the list.
    const bool listingUsable = listed != kExitEndedEarly && !listing.stopped;
    const int count = static_cast<int>(listing.albums.size());
    if (command.albumsGiven && listingUsable)
        for (const QString& part : command.albums.partsBeyond(count))
            ErrorLine(CliText::AlbumsNotInList(part, count));

    if (downloadJob.valid()) {
        DownloadSummary summary;
        // Read after the listing has ended, so the number of chosen albums is final.
        summary.albums = feeding.chosen();
        summary.listCutShort = listed == kExitListCutShort;
        const DownloadResult result = downloadJob.result();
        // The progress line is taken down before the summary is printed, so the two do not mix.
        progress.reset();
        // A stopped listing stops the command, whatever its download had done by then.
        return Summarise(events, command, summary, result, listing.stopped, bytesBefore, started);
    }
    // From here on no download was started. A stop or an empty list gives 1, and so does a choice
    // that matched no album, unless only new albums were asked for.
    if (!listingUsable || StopSignals::Requested()) return kExitEndedEarly;
    if (!command.newOnly) return kExitEndedEarly; // no album chosen
    // Keeping up with a store that has nothing new is no failure; a list cut short still says so.
    if (!command.quiet) ErrorLine(CliText::NoNewAlbums());
    // An empty summary marked as run to its end gives 0, or 5 when the list was cut short. With
    // JSON on, a reader still gets its summary line.
    DownloadSummary nothing;
    nothing.ranToEnd = true;
    nothing.listCutShort = listed == kExitListCutShort;
    if (command.json) OutputLine(SummaryJson(nothing));
    return nothing.exitStatus();
}
