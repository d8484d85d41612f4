// Keeping up with the followed addresses: every entry is checked, then (unless only checking) each one's new
// albums are downloaded into its save folder, one entry after another through the download's own pool, as
// "download --new-only" would; the last entry still listing begins its download while its list is read. The
// follow list learns what each check and download found.
#pragma once

#include "core/JobKind.h"
#include "core/JobTexts.h"
#include "core/StopToken.h"
#include "download/DownloadRequest.h"
#include "follow/FollowCheck.h"

#include <vector>

class DownloadEvents;
class JobQuestions;

struct SyncRequest {
    static constexpr JobKind kKind = JobKind::Sync;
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
    // Of the check's new albums, as the download left them: complete, failed (also those a download that
    // could not begin left), and stopped (also those no download began for); these three sum to fresh().
    int downloaded() const;
    int failed() const;
    int stopped() const;
    int fresh() const { return downloaded() + failed() + stopped(); }
    // Counted apart, the check's and those the download found.
    int protectedAlbums() const;
    int removed() const;
    // Each failed album: its title, address and cause.
    struct FailedAlbum {
        QString title, address, cause;
    };
    QList<FailedAlbum> failedAlbums() const;
    // The entry as the check and the download leave it.
    FollowEntry syncedEntry(int64_t now) const;
};

// What a sync did with an entry's albums (or, summed, with every entry's): new = downloaded + failed +
// stopped; the others are counted beside, never as new. A check only finds new ones.
struct SyncCounts {
    int fresh = 0, downloaded = 0, failed = 0, stopped = 0;
    int protectedAlbums = 0, removed = 0, seen = 0, unlisted = 0;
    SyncCounts& operator+=(const SyncCounts& o);
};
SyncCounts CountsOf(const FollowSync& sync, bool checkOnly);

struct SyncResult {
    std::vector<FollowSync> entries; // the entries synced, in order (those a stop left out are not here)
    bool stopped = false;
};

// What a sync reports while it runs; checked comes from the checking threads, the rest from the job's.
class SyncEvents : public virtual JobTexts {
public:
    virtual void checked(const FollowCheck& check) { (void)check; }
    // Before an entry's download; the download's own events go to downloadEvents. A download that begins
    // while its list is read is told of with a check whose entry and followed address alone are filled.
    virtual void downloadStarting(const FollowCheck& check) { (void)check; }
    virtual DownloadEvents& downloadEvents() = 0;
    virtual void synced(const FollowSync& sync) { (void)sync; }
};

// Runs the sync on the caller's thread: every entry checked, then each one's new albums downloaded. One stop
// serves the whole sync, so a stop between two downloads begins no further one.
SyncResult RunJob(const SyncRequest& request, SyncEvents& events, JobQuestions& questions, StopToken stop);
// Why an album failed, in the download job's words.
QString FailedAlbumCauseText(const AlbumOutcome& outcome);
// "N个相册失败", never a word of pictures.
QString FailedAlbumsText(int albums);
// "TITLE (ADDRESS): CAUSE".
QString FailedAlbumText(const FollowSync::FailedAlbum& album);

// Writes what a sync found of an entry into the follow list (found by its address; a removed entry stays
// removed).
bool RememberSync(const QString& dataDir, const FollowSync& sync, int64_t now);
