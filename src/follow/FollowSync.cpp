#include "follow/FollowSync.h"

#include "core/JobEvents.h"
#include "core/JobState.h"
#include "download/DownloadJob.h"

#include <QDateTime>

#include <algorithm>

int FollowSync::downloaded() const {
    return int(std::count_if(download.albums.begin(), download.albums.end(),
                             [](const AlbumOutcome& o) { return o.end == AlbumOutcome::End::Complete; }));
}

int FollowSync::failed() const {
    return int(std::count_if(download.albums.begin(), download.albums.end(),
                             [](const AlbumOutcome& o) { return o.end == AlbumOutcome::End::Failed; }));
}

FollowEntry FollowSync::syncedEntry(int64_t now) const {
    FollowEntry after = check.checkedEntry(now);
    if (check.listing.stopped) return after;
    after.complete += downloaded();
    after.fresh = std::max(0, after.fresh - downloaded());
    return after;
}

bool RememberSync(const QString& dataDir, const FollowSync& sync, int64_t now) {
    if (sync.check.listing.stopped) return true;
    FollowEntry after = sync.syncedEntry(now);
    return ChangeFollowList(dataDir, [&](QList<FollowEntry>& entries) {
        const int at = FindFollowed(entries, after.address);
        if (at < 0) return false;
        after.save = entries[at].save; // the save folder as it is now, should it have changed meanwhile
        entries[at] = after;
        return true;
    });
}

std::vector<FollowSync> SyncFollowed(const FollowSyncRequest& request, FollowSyncEvents& events,
                                     JobQuestions& questions, JobState& state) {
    // The list state runs for the whole sync (begun here unless the caller began it): its stop flag is the
    // sync's, so a stop between two downloads is not lost.
    state.beginListing();
    std::vector<FollowCheck> checks =
        CheckFollowed({request.entries, request.skipTitles, request.atOnce}, questions, state.listStop,
                      [&events](const FollowCheck& check) { events.checked(check); });

    std::vector<FollowSync> syncs;
    for (FollowCheck& check : checks) {
        if (check.listing.stopped) continue;
        FollowSync sync;
        sync.check = std::move(check);
        if (!request.checkOnly && !sync.check.fresh.isEmpty() && state.listStop.load() == 0) {
            const FollowCheck& c = sync.check;
            DownloadRequest job = MakeDownloadRequest(c.listing.albums, c.fresh, c.followed.save,
                                                      c.listing.member, request.options);
            events.downloadStarting(c);
            state.beginDownload();
            if (state.listStop.load()) state.requestDownloadStop(); // a stop just before it began
            sync.download = RunDownload(job, events.downloadEvents(), questions, state);
            sync.downloadBegun = true;
        }
        RememberSync(request.dataDir, sync, QDateTime::currentSecsSinceEpoch());
        events.synced(sync);
        syncs.push_back(std::move(sync));
    }
    state.listState = LIST_IDLE;
    return syncs;
}
