// Checking followed addresses: each is listed (list pages only, never an album page), the member folder's
// record learns what was listed, and the check says what is new. Several are listed side by side, never two
// of one host at once.
#pragma once

#include "core/Listing.h"
#include "core/StopToken.h"
#include "download/AlbumFeed.h"
#include "follow/FollowList.h"
#include "settings/DownloadOptions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class JobQuestions;
class SyncEvents;

// Listings at once: enough to hide the round trips of one store's pages behind the others', few enough that
// the site sees a person's traffic.
constexpr int FOLLOW_CHECKS_AT_ONCE = 4;
// Member folders' records a sync keeps open from an entry's check to its download; the others are opened
// again for their download, so a sync of many stores never holds a file each.
constexpr int FOLLOW_RECORDS_KEPT = 32;

struct FollowCheck {
    int entry = -1; // its place in the entries checked
    FollowEntry followed;
    Listing listing;
    // The new albums' indexes in the listing: not complete, no notice album, not removed, not protected, not
    // seen when the store was followed from now on.
    QList<int> fresh;
    int complete = 0;
    int protectedAlbums = 0; // listed as protected, or left locked by an earlier download
    int removed = 0;
    int seen = 0;
    int unlisted = 0;
    QStringList unlistedAlbums; // their titles
    bool seenMarked = false;    // the pending seen-at-follow mark was made by this check
    QString problem;            // why not every page was read (or nothing was listed); empty when all were
    // The entry as the check leaves it.
    FollowEntry checkedEntry(int64_t now) const;
    bool failed() const { return listing.albums.empty() && !listing.stopped; }
};

struct FollowCheckRequest {
    QList<FollowEntry> entries;
    QString skipTitles; // the setting "skip-titles"
    int atOnce = FOLLOW_CHECKS_AT_ONCE;
    // A download of the new albums follows: an entry with new albums keeps its listing's record for it (up to
    // FOLLOW_RECORDS_KEPT of them).
    bool downloadFollows = false;
    NamingRules naming; // the download's: its album folders are named as the albums are listed
};

// An entry whose new albums are being listed: its download can begin with them while the rest of its list is
// read. The feed closes when the check's listing ended.
struct CheckBegun {
    int entry = -1; // its place in the entries checked
    FollowEntry followed;
    MemberFacts member;
    std::shared_ptr<AlbumFeed> feed;
};

// Checks every entry, several side by side on threads of their own; events.checked is called as each ends,
// from the thread that listed it, and taken gets each check on the caller's thread as it ends (in the order
// they end) while the others go on. Returns once every check begun was taken. A stop ends the listings at
// once (the checks not begun are left out). With fed (and downloadFollows), an entry's new albums go into a
// feed as they are listed, and fed gets it on the caller's thread with the first of them, before the check
// itself is taken; an entry that finds nothing new goes to taken alone.
void CheckFollowed(const FollowCheckRequest& request, SyncEvents& events, JobQuestions& questions,
                   const StopToken& stop, const std::function<void(FollowCheck&&)>& taken,
                   const std::function<void(CheckBegun&&)>& fed = {});
