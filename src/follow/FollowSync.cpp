#include "follow/FollowSync.h"

#include "core/AlbumCause.h"
#include "core/DownloadEvents.h"
#include "download/DownloadJob.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

int Ended(const FollowSync& sync, AlbumOutcome::End end) {
    const QList<AlbumOutcome>& albums = sync.download.albums;
    return int(
        std::count_if(albums.begin(), albums.end(), [end](const AlbumOutcome& o) { return o.end == end; }));
}

// The new albums the download never began: a stop's, or a download that could not begin.
int NotBegun(const FollowSync& sync) {
    return std::max(0, int(sync.check.fresh.size()) - int(sync.download.albums.size()));
}

bool EndedFailing(const FollowSync& sync) {
    const DownloadEnding e = sync.download.ending;
    return sync.downloadBegun && e != DownloadEnding::Completed && e != DownloadEnding::Stopped;
}

} // namespace

int FollowSync::downloaded() const {
    return Ended(*this, AlbumOutcome::End::Complete);
}

int FollowSync::failed() const {
    return Ended(*this, AlbumOutcome::End::Failed) + (EndedFailing(*this) ? NotBegun(*this) : 0);
}

int FollowSync::stopped() const {
    return Ended(*this, AlbumOutcome::End::Stopped) + (EndedFailing(*this) ? 0 : NotBegun(*this));
}

int FollowSync::protectedAlbums() const {
    return check.protectedAlbums + Ended(*this, AlbumOutcome::End::Protected);
}

int FollowSync::removed() const {
    return check.removed + Ended(*this, AlbumOutcome::End::Removed);
}

QList<FollowSync::FailedAlbum> FollowSync::failedAlbums() const {
    QList<FailedAlbum> failed;
    const std::vector<AlbumRecord>& listed = check.listing.albums;
    for (const AlbumOutcome& o : download.albums) {
        if (o.end != AlbumOutcome::End::Failed) continue;
        const bool known = o.albumIndex >= 0 && size_t(o.albumIndex) < listed.size();
        const AlbumRecord r = known ? listed[size_t(o.albumIndex)] : AlbumRecord();
        failed.append({r.name, r.address, FailedAlbumCauseText(o)});
    }
    if (EndedFailing(*this) && NotBegun(*this) > 0) {
        const QString cause = download.ending == DownloadEnding::OtherMembersFolder
                                  ? QCoreApplication::translate("FollowSync", "保存文件夹属于另一个店铺")
                                  : QCoreApplication::translate("FollowSync", "保存文件夹无法创建");
        for (qsizetype i = download.albums.size(); i < check.fresh.size(); ++i) {
            const AlbumRecord& r = listed[size_t(check.fresh[i])];
            failed.append({r.name, r.address, cause});
        }
    }
    return failed;
}

QString FailedAlbumCauseText(const AlbumOutcome& o) {
    if (o.cause == AlbumOutcome::Cause::PicturesRemoved) return PicturesRemovedText(o.failed);
    if (const QString cause = AlbumCauseText(o.cause); !cause.isEmpty()) return cause;
    return FailedPicturesText(std::max(1, o.failed));
}

QString FailedAlbumsText(int albums) {
    return QCoreApplication::translate("FollowSync", "%n个相册失败", nullptr, albums);
}

QString FailedAlbumText(const FollowSync::FailedAlbum& album) {
    return QStringLiteral("%1 (%2): %3").arg(album.title, album.address, album.cause);
}

SyncCounts& SyncCounts::operator+=(const SyncCounts& o) {
    fresh += o.fresh, downloaded += o.downloaded, failed += o.failed, stopped += o.stopped;
    protectedAlbums += o.protectedAlbums, removed += o.removed, seen += o.seen, unlisted += o.unlisted;
    return *this;
}

SyncCounts CountsOf(const FollowSync& sync, bool checkOnly) {
    SyncCounts c;
    const FollowCheck& check = sync.check;
    c.seen = check.seen;
    c.unlisted = check.unlisted;
    if (checkOnly) {
        c.fresh = int(check.fresh.size());
        c.protectedAlbums = check.protectedAlbums;
        c.removed = check.removed;
        return c;
    }
    c.downloaded = sync.downloaded();
    c.failed = sync.failed();
    c.stopped = sync.stopped();
    c.fresh = sync.fresh();
    c.protectedAlbums = sync.protectedAlbums();
    c.removed = sync.removed();
    return c;
}

FollowEntry FollowSync::syncedEntry(int64_t now) const {
    FollowEntry after = check.checkedEntry(now);
    if (check.listing.stopped) return after;
    after.complete += downloaded();
    after.fresh = std::max(0, after.fresh - downloaded() - (removed() - check.removed) -
                                  (protectedAlbums() - check.protectedAlbums));
    after.protectedAlbums = protectedAlbums();
    after.removed = removed();
    if (downloadBegun) {
        after.failedAlbums.clear();
        for (const FailedAlbum& f : failedAlbums())
            after.failedAlbums.append(FailedAlbumText(f));
        // The list's problem column names the failure when the listing had none.
        if (after.problem.isEmpty() && !after.failedAlbums.isEmpty())
            after.problem = FailedAlbumsText(int(after.failedAlbums.size())) + QStringLiteral("：") +
                            after.failedAlbums.first();
    }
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
    // An entry's download begins with its first new albums, while its own list is read on.
    std::map<int, DownloadResult> fedDownloads; // by the entry's place among those checked
    const auto fed = [&](CheckBegun&& begun) {
        if (stop.stopRequested()) return;
        FollowCheck starting; // what the front ends are told before the download: the entry
        starting.entry = int(placeOf[size_t(begun.entry)]);
        starting.followed = begun.followed;
        events.downloadStarting(starting);
        const DownloadRequest job =
            MakeFedDownloadRequest(begun.feed, begun.followed.save, begun.member, request.options);
        fedDownloads[begun.entry] = RunJob(job, events.downloadEvents(), questions, stop);
    };
    const FollowCheckRequest checks{checked, request.skipTitles, request.atOnce, !request.checkOnly,
                                    request.options.naming};
    CheckFollowed(
        checks, events, questions, stop,
        [&](FollowCheck&& check) {
            const auto early = fedDownloads.find(check.entry);
            const size_t at = placeOf[size_t(check.entry)];
            check.entry = int(at);
            over[at] = true;
            if (!check.listing.stopped) {
                FollowSync sync;
                sync.check = std::move(check);
                if (early != fedDownloads.end()) {
                    sync.download = std::move(early->second);
                    sync.downloadBegun = true;
                } else if (!request.checkOnly && !sync.check.fresh.isEmpty() && !stop.stopRequested()) {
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
            if (early != fedDownloads.end()) fedDownloads.erase(early);
            report(false);
        },
        fed);
    report(true); // after entries a stop left unbegun
    result.stopped = stop.stopRequested();
    return result;
}
