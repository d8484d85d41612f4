#include "cli/JobCommands.h"

#include "cli/CliJobEvents.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/DownloadSummary.h"
#include "cli/ExitStatus.h"
#include "cli/JsonLines.h"
#include "cli/ProgressLine.h"
#include "cli/StopSignals.h"
#include "core/JobState.h"
#include "download/DownloadJob.h"
#include "listing/ListJob.h"
#include "net/HttpFetch.h"
#include "settings/Settings.h"
#include "settings/TextSettings.h"

#include <chrono>

namespace {

Listing ListForCommand(JobState& state, SettingsStore& settings, CliJobEvents& events,
                       const CommandLine& command, bool downloadFollows) {
    state.beginListing();
    if (StopSignals::Requested()) state.requestStop(); // a signal just before the start
    ListRequest request{command.address, command.savePath, ReadSkipTitles(settings.dataDir())};
    request.downloadFollows = downloadFollows;
    Listing listing = RunListJob(state, request, events, events);
    if (!listing.albums.empty()) settings.addHistory(HistoryKind::Address, listing.address);
    return listing;
}

int ListStatus(const Listing& listing) {
    if (listing.albums.empty()) return kExitEndedEarly;
    return listing.failure.isEmpty() ? kExitDone : kExitListCutShort;
}

} // namespace

int RunList(JobState& state, SettingsStore& settings, CliJobEvents& events, const CommandLine& command) {
    return ListStatus(ListForCommand(state, settings, events, command, false));
}

int RunDownload(JobState& state, SettingsStore& settings, CliJobEvents& events, const CommandLine& command) {
    events.printRows = !command.json; // the JSON lines are the finished albums
    events.newOnly = command.newOnly;
    if (command.albumsGiven)
        events.rowWanted = [&command](int number) { return command.albums.contains(number); };
    const Listing listing = ListForCommand(state, settings, events, command, true);
    const int listed = ListStatus(listing);
    if (listed == kExitEndedEarly || listing.stopped || StopSignals::Requested()) return kExitEndedEarly;

    const int count = static_cast<int>(listing.albums.size());
    QList<int> chosen;
    if (command.albumsGiven) {
        for (const QString& part : command.albums.partsBeyond(count))
            ErrorLine(CliText::AlbumsNotInList(part, count));
        chosen = command.albums.indexesUpTo(count);
    } else {
        for (int i = 0; i < count; ++i)
            chosen.append(i);
    }
    if (command.newOnly) // the listing marked the albums its member folder's record holds, and notice albums
        chosen.removeIf([&listing](int i) {
            const AlbumRecord& r = listing.albums[size_t(i)];
            return r.complete || r.ignored;
        });
    if (chosen.isEmpty()) {
        if (!command.newOnly) return kExitEndedEarly;
        // Keeping up with a store that has nothing new is no failure; a list cut short still says so.
        if (!command.quiet) ErrorLine(CliText::NoNewAlbums());
        DownloadSummary nothing;
        nothing.ranToEnd = true;
        nothing.listCutShort = listed == kExitListCutShort;
        if (command.json) OutputLine(SummaryJson(nothing));
        return nothing.exitStatus();
    }

    const DownloadRequest request = MakeDownloadRequest(listing.albums, chosen, command.savePath,
                                                        listing.member, settings.downloadOptions());
    DownloadSummary summary;
    summary.albums = static_cast<int>(request.albums.size());
    const int64_t bytesBefore = NetBytesReceived();
    const auto started = std::chrono::steady_clock::now();
    DownloadResult result;
    {
        ProgressLine progress(events, events.terminal && !command.quiet);
        state.beginDownload();
        if (StopSignals::Requested()) state.requestStop();
        result = RunDownload(request, events, events, state);
    }
    summary.ranToEnd = result.ending == DownloadEnding::Completed;
    summary.listCutShort = listed == kExitListCutShort;
    summary.ended = result.albums;
    summary.failedPictures = result.failedPictures;
    summary.videosSkipped = result.videosSkipped;
    summary.videosFetched = result.videosFetched;
    summary.bytes = NetBytesReceived() - bytesBefore;
    summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    summary.downloadSeconds = events.downloadPhaseSeconds();
    if (command.json) OutputLine(SummaryJson(summary));
    PrintSummary(summary, command.verbose);
    return summary.exitStatus();
}
