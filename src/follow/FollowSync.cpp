#include "follow/FollowSync.h"

#include "core/DownloadEvents.h"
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

SyncResult RunJob(const SyncRequest& request, SyncEvents& events, JobQuestions& questions, StopToken stop) {
    SyncResult result;
    std::vector<FollowCheck> checks = CheckFollowed(
        {request.entries, request.skipTitles, request.atOnce, !request.checkOnly}, events, questions, stop);
    for (FollowCheck& check : checks) {
        if (check.listing.stopped) continue;
        FollowSync sync;
        sync.check = std::move(check);
        if (!request.checkOnly && !sync.check.fresh.isEmpty() && !stop.stopRequested()) {
            const FollowCheck& c = sync.check;
            // The check's record, when it kept it, is this download's: the member folder's record is opened
            // once per entry.
            const DownloadRequest job =
                MakeDownloadRequest(c.listing, c.fresh, c.followed.save, request.options);
            events.downloadStarting(c);
            sync.download = RunJob(job, events.downloadEvents(), questions, stop);
            sync.downloadBegun = true;
        }
        sync.check.listing.record.reset(); // done with: its file is closed now, not at the sync's end
        RememberSync(request.dataDir, sync, QDateTime::currentSecsSinceEpoch());
        events.synced(sync);
        result.entries.push_back(std::move(sync));
    }
    result.stopped = stop.stopRequested();
    return result;
}
