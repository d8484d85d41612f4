#include "follow/FollowCheck.h"

#include "core/ListEvents.h"
#include "core/MemberRecord.h"
#include "follow/FollowSeen.h"
#include "follow/FollowSync.h"
#include "listing/ListJob.h"
#include "listing/ListingProblems.h"
#include "site/ListScope.h"

#include <QDateTime>
#include <QSet>
#include <QUrl>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// A check shows nothing while it lists; it keeps the first word of what went wrong.
class CheckEvents : public ListEvents {
public:
    void problem(const QString& text) override { keep(text); }
    void notice(const QString& text) override { keep(text); }

    QString first() {
        std::lock_guard guard(m_lock);
        return m_first;
    }

private:
    void keep(const QString& text) {
        std::lock_guard guard(m_lock);
        if (m_first.isEmpty()) m_first = text;
    }
    std::mutex m_lock;
    QString m_first;
};

QString HostOf(const QString& address) {
    return QUrl(address.trimmed()).host().toLower();
}

FollowCheck CheckOne(const FollowEntry& entry, const QString& skipTitles, JobQuestions& questions,
                     const StopToken& stop) {
    FollowCheck check;
    check.followed = entry;
    CheckEvents events;
    ListRequest request{entry.address, entry.save, skipTitles, true};
    check.listing = RunJob(request, events, questions, stop);
    const Listing& listing = check.listing;
    MemberRecord* record = listing.record.get();
    if (entry.seenPending && record && !listing.stopped && !listing.albums.empty()) {
        QString why;
        check.seenMarked =
            MarkListedAsSeen(*record, listing.albums, QDateTime::currentSecsSinceEpoch(), why) >= 0;
        if (!check.seenMarked) check.problem = why;
    }
    const QSet<QString> seen = record ? record->seenAlbums() : QSet<QString>();
    const QSet<QString> locked = record ? record->protectedAlbums() : QSet<QString>();
    for (qsizetype i = 0; i < qsizetype(listing.albums.size()); ++i) {
        const AlbumRecord& r = listing.albums[size_t(i)];
        if (r.complete)
            ++check.complete;
        else if (r.ignored)
            continue;
        else if (r.removed)
            ++check.removed;
        else if (!r.albumId.isEmpty() && seen.contains(r.albumId))
            ++check.seen;
        else if ((r.flags & ALBUM_ENCRYPTED) || (!r.albumId.isEmpty() && locked.contains(r.albumId)))
            ++check.protectedAlbums;
        else
            check.fresh.append(int(i));
    }
    // From now on, though the mark could not be made: nothing listed now is new.
    if (entry.seenPending && !check.seenMarked) {
        check.seen += int(check.fresh.size());
        check.fresh.clear();
    }
    if (listing.stopped) return check;
    if (listing.addressRefused)
        check.problem = events.first();
    else if (listing.albums.empty())
        check.problem = listing.reason.isEmpty() ? NothingFoundText(listing.failure) : listing.reason;
    else if (!listing.failure.isEmpty())
        check.problem = FetchFailedText(listing.failure);
    if (ListScopeOf(entry.address) != ListScope::WholeMember || listing.albums.empty()) return check;
    // Only a listing of every album, read to its end, can say which albums are gone.
    if (!record) return check;
    if (listing.failure.isEmpty()) {
        QSet<QString> listed;
        for (const AlbumRecord& r : listing.albums)
            if (!r.albumId.isEmpty()) listed.insert(r.albumId);
        bool written = record->begin();
        written = record->markUnlisted(listed, QDateTime::currentSecsSinceEpoch()) && written;
        if (!(record->commit() && written) && check.problem.isEmpty())
            check.problem = RecordNotWrittenText(record->memberFolder(), record->error());
    }
    check.unlisted = record->unlistedCount();
    check.unlistedAlbums = record->unlistedTitles();
    return check;
}

} // namespace

FollowEntry FollowCheck::checkedEntry(int64_t now) const {
    FollowEntry e = followed;
    if (listing.stopped) return e; // a stopped check found nothing to keep
    e.lastChecked = now;
    e.problem = problem;
    if (seenMarked) e.seenPending = false;
    if (failed()) return e; // what an earlier check found stays
    e.albums = int(listing.albums.size());
    e.complete = complete;
    e.fresh = int(fresh.size());
    e.protectedAlbums = protectedAlbums;
    e.removed = removed;
    e.seen = seen;
    e.unlisted = unlisted;
    e.unlistedAlbums = unlistedAlbums;
    return e;
}

void CheckFollowed(const FollowCheckRequest& request, SyncEvents& events, JobQuestions& questions,
                   const StopToken& stop, const std::function<void(FollowCheck&&)>& taken) {
    const qsizetype n = request.entries.size();
    std::vector<bool> begun(static_cast<size_t>(n), false);
    QSet<QString> busyHosts;
    std::deque<FollowCheck> ended; // checks that ended, not yet taken
    int working = 0;               // checking threads still at work
    std::mutex lock;
    std::condition_variable changed;

    // The next entry whose host no other listing holds; -1 when every entry is begun.
    const auto next = [&](std::unique_lock<std::mutex>& held) -> int {
        for (;;) {
            bool left = false;
            for (qsizetype i = 0; i < n; ++i) {
                if (begun[size_t(i)]) continue;
                left = true;
                if (busyHosts.contains(HostOf(request.entries[i].address))) continue;
                begun[size_t(i)] = true;
                busyHosts.insert(HostOf(request.entries[i].address));
                return int(i);
            }
            if (!left || stop.stopRequested()) return -1;
            changed.wait(held);
        }
    };
    std::atomic<int> recordsKept{0}; // records open between a check and its download
    const auto work = [&] {
        std::unique_lock held(lock);
        for (int i = next(held); i >= 0; i = next(held)) {
            held.unlock();
            FollowCheck check = CheckOne(request.entries[i], request.skipTitles, questions, stop);
            check.entry = i;
            // The record goes on to the entry's download, if one follows and not too many are open; only a
            // record kept counts, as only a record kept is given back.
            bool keep = request.downloadFollows && !check.fresh.isEmpty() && check.listing.record;
            if (keep && recordsKept.fetch_add(1) >= FOLLOW_RECORDS_KEPT) {
                --recordsKept;
                keep = false;
            }
            if (!keep) check.listing.record.reset();
            if (!check.listing.stopped) events.checked(check);
            held.lock();
            ended.push_back(std::move(check));
            busyHosts.remove(HostOf(request.entries[i].address));
            changed.notify_all();
        }
        --working;
        changed.notify_all();
    };
    const int workers = int(std::min<qsizetype>(std::max(1, request.atOnce), n));
    std::vector<std::thread> threads;
    {
        std::lock_guard held(lock);
        for (int w = 0; w < workers; ++w) {
            try {
                threads.emplace_back(work);
                ++working;
            } catch (const std::system_error&) {
                break; // the threads there are do the work
            }
        }
    }
    if (threads.empty()) { // no thread at all: the caller checks, then takes
        ++working;
        work();
    }
    // Each check is taken as it ends, while the others go on.
    std::unique_lock held(lock);
    for (;;) {
        changed.wait(held, [&] { return !ended.empty() || working == 0; });
        if (ended.empty()) break;
        FollowCheck check = std::move(ended.front());
        ended.pop_front();
        held.unlock();
        const bool kept = check.listing.record != nullptr;
        taken(std::move(check));
        if (kept) --recordsKept;
        held.lock();
    }
    held.unlock();
    for (std::thread& t : threads)
        t.join();
}
