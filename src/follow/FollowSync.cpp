#include "follow/FollowSync.h"

#include "core/DownloadEvents.h"
#include "download/DownloadJob.h"

#include <QDateTime>

#include <algorithm>
#include <optional>
#include <vector>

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
    const size_t n = size_t(request.entries.size());
    std::vector<std::optional<FollowSync>> synced(n);
    std::vector<bool> over(n, false);
    SyncResult result;
    size_t reported = 0;
    // Entries are reported in the list's order: one that ends late holds back the words of those after it,
    // never their downloads.
    const auto report = [&](bool all) {
        for (; reported < n && (over[reported] || all); ++reported) {
            if (!synced[reported]) continue;
            events.synced(*synced[reported]);
            result.entries.push_back(std::move(*synced[reported]));
        }
    };
    // A hand-edited list: an address that is there twice is checked once, an entry that cannot be synced is
    // refused with its problem.
    QList<FollowEntry> checked;
    std::vector<size_t> placeOf; // each checked entry's place in the request
    for (size_t i = 0; i < n; ++i) {
        const FollowEntry& e = request.entries[qsizetype(i)];
        if (FindFollowed(checked, e.address) >= 0) {
            over[i] = true;
            continue;
        }
        if (const QString problem = FollowEntryProblem(e); !problem.isEmpty()) {
            FollowSync refused;
            refused.check.entry = int(i);
            refused.check.followed = e;
            refused.check.problem = problem;
            RememberSync(request.dataDir, refused, QDateTime::currentSecsSinceEpoch());
            synced[i] = std::move(refused);
            over[i] = true;
            continue;
        }
        checked.append(e);
        placeOf.push_back(i);
    }
    // Each entry's new albums are downloaded as soon as its own check ended, while the other checks go on:
    // a store that is slow to list holds up only itself.
    CheckFollowed({checked, request.skipTitles, request.atOnce, !request.checkOnly}, events, questions, stop,
                  [&](FollowCheck&& check) {
                      const size_t at = placeOf[size_t(check.entry)];
                      check.entry = int(at);
                      over[at] = true;
                      if (!check.listing.stopped) {
                          FollowSync sync;
                          sync.check = std::move(check);
                          if (!request.checkOnly && !sync.check.fresh.isEmpty() && !stop.stopRequested()) {
                              const FollowCheck& c = sync.check;
                              // The check's record, when it kept it, is this download's: the member folder's
                              // record is opened once per entry.
                              const DownloadRequest job =
                                  MakeDownloadRequest(c.listing, c.fresh, c.followed.save, request.options);
                              events.downloadStarting(c);
                              sync.download = RunJob(job, events.downloadEvents(), questions, stop);
                              sync.downloadBegun = true;
                          }
                          sync.check.listing.record.reset(); // its file is closed now, not at the sync's end
                          RememberSync(request.dataDir, sync, QDateTime::currentSecsSinceEpoch());
                          synced[at] = std::move(sync);
                      }
                      report(false);
                  });
    report(true); // after entries a stop left unbegun
    result.stopped = stop.stopRequested();
    return result;
}
