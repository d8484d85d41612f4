// Keeping up with the followed addresses: every entry is checked, then (unless only checking) each one's new
// albums are downloaded into its save folder, one entry after another through the download's own pool, as
// "download --new-only" would. The follow list learns what each check and download found.
#pragma once

#include "download/DownloadRequest.h"
#include "follow/FollowCheck.h"

#include <vector>

class JobEvents;
class JobQuestions;
class JobState;

struct FollowSyncRequest {
    QString dataDir;            // whose follow list learns the results
    QList<FollowEntry> entries; // the entries to sync, as the list holds them
    QString skipTitles;         // the setting "skip-titles"
    DownloadOptions options;    // read once, for every entry's download
    bool checkOnly = false;     // list pages only
    int atOnce = FOLLOW_CHECKS_AT_ONCE;
};

struct FollowSync {
    FollowCheck check;
    bool downloadBegun = false;
    DownloadResult download; // of the new albums, when a download began
    // The albums the download left complete.
    int downloaded() const;
    int failed() const; // albums that ended failed (protected ones not counted)
    // The entry as the check and the download leave it.
    FollowEntry syncedEntry(int64_t now) const;
};

// What a sync reports while it runs; checked comes from the checking threads, the rest from the caller's.
class FollowSyncEvents {
public:
    virtual ~FollowSyncEvents() = default;
    virtual void checked(const FollowCheck& check) = 0;
    // Before an entry's download; the download's own events go to downloadEvents.
    virtual void downloadStarting(const FollowCheck& check) = 0;
    virtual JobEvents& downloadEvents() = 0;
    virtual void synced(const FollowSync& sync) = 0;
};

// Runs the sync on the caller's thread with the stop flags of state (its list state runs until the sync
// ends); entries a stop left out are not returned, and after a stop no further download begins.
std::vector<FollowSync> SyncFollowed(const FollowSyncRequest& request, FollowSyncEvents& events,
                                     JobQuestions& questions, JobState& state);
// Writes what a sync found of an entry into the follow list (found by its address; a removed entry stays
// removed).
bool RememberSync(const QString& dataDir, const FollowSync& sync, int64_t now);
