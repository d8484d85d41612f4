#include "cli/JobCommands.h"

#include "cli/CliJobHost.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/DownloadSummary.h"
#include "cli/ExitStatus.h"
#include "cli/JsonLines.h"
#include "cli/ProgressLine.h"
#include "cli/StopSignals.h"
#include "core/AlbumList.h"
#include "core/JobState.h"
#include "download/DownloadJob.h"
#include "download/DownloadJobState.h"
#include "listing/ListJob.h"
#include "net/HttpFetch.h"

#include <chrono>

int RunList(JobState& state, CliJobHost& host) {
    StartOrStopListJob(state, host);
    if (StopSignals::Requested()) state.requestStop(); // a signal just before the start
    state.waitForJobs();
    if (AlbumCount(state.m_pAlbumList) == 0) return kExitEndedEarly;
    return state.listFailure().isEmpty() ? kExitDone : kExitListCutShort;
}

int RunDownload(JobState& state, CliJobHost& host, const CommandLine& command) {
    DownloadJobState job(state, host);
    host.printRows = !command.json; // the JSON lines are the finished albums
    host.newOnly = command.newOnly;
    if (command.albumsGiven)
        host.rowWanted = [&command](int number) { return command.albums.contains(number); };
    const int listed = RunList(state, host);
    if (listed == kExitEndedEarly || state.m_nListState.load() != LIST_IDLE || StopSignals::Requested())
        return kExitEndedEarly;

    const int count = AlbumCount(state.m_pAlbumList);
    host.selectAll = !command.albumsGiven && !command.newOnly;
    if (command.albumsGiven) {
        for (const QString& part : command.albums.partsBeyond(count))
            ErrorLine(CliText::AlbumsNotInList(part, count));
        host.selection = command.albums.indexesUpTo(count);
    } else if (command.newOnly) {
        for (int i = 0; i < count; ++i)
            host.selection.append(i);
    }
    if (command.newOnly) // the listing marked the albums its member folder's record holds
        host.selection.removeIf([&state](int i) { return AlbumAt(state.m_pAlbumList, i).bComplete; });
    if (!host.selectAll && host.selection.isEmpty()) {
        // Keeping up with a store that has nothing new is no failure.
        if (!command.newOnly) return kExitEndedEarly;
        if (!command.quiet) ErrorLine(CliText::NoNewAlbums());
        return kExitDone;
    }

    DownloadSummary summary;
    summary.albums = host.selectAll ? count : static_cast<int>(host.selection.size());
    const int64_t bytesBefore = NetBytesReceived();
    const auto started = std::chrono::steady_clock::now();
    {
        ProgressLine progress(host, host.terminal && !command.quiet);
        StartOrStopDownloadJob(job);
        if (StopSignals::Requested()) state.requestStop();
        state.waitForJobs();
    }
    summary.ranToEnd = state.downOutcome.load() == DownOutcome::Completed;
    summary.listCutShort = listed == kExitListCutShort;
    summary.ended = host.outcomes();
    summary.failedPictures = state.failedPictures();
    summary.videosSkipped = state.skippedVideos.load();
    summary.videosFetched = state.fetchedVideos.load();
    summary.bytes = NetBytesReceived() - bytesBefore;
    summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    summary.downloadSeconds = host.downloadPhaseSeconds();
    if (command.json) OutputLine(SummaryJson(summary));
    PrintSummary(summary, command.verbose);
    return summary.exitStatus();
}
