#include "follow/FollowCheck.h"

#include "core/ListEvents.h"
#include "core/MemberRecord.h"
#include "download/ListedAlbums.h"
#include "follow/FollowSeen.h"
#include "follow/FollowSync.h"
#include "listing/ListJob.h"
#include "listing/ListingProblems.h"
#include "site/ListScope.h"

#include <QDateTime>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace {

// What a check makes of a listed album, by its marks and the record's seen and protected albums.
enum class AlbumKind { Complete, Ignored, Removed, Seen, Protected, Fresh };

AlbumKind KindOf(const AlbumRecord& r, const QSet<QString>& seen, const QSet<QString>& locked) {
    if (r.complete) return AlbumKind::Complete;
    if (r.ignored) return AlbumKind::Ignored;
    if (r.removed) return AlbumKind::Removed;
    if (!r.albumId.isEmpty() && seen.contains(r.albumId)) return AlbumKind::Seen;
    if ((r.flags & ALBUM_ENCRYPTED) || (!r.albumId.isEmpty() && locked.contains(r.albumId)))
        return AlbumKind::Protected;
    return AlbumKind::Fresh;
}

// A check shows nothing while it lists; it keeps the first word of what went wrong. With a download to
// follow, the new albums go on as they are listed.
class CheckEvents : public ListEvents {
public:
    // The new albums into albums' feed, page by page; begun gets the member with the first of them.
    void feedInto(ListedAlbums* albums, std::function<void(const MemberFacts&)> begun) {
        m_albums = albums;
        m_begun = std::move(begun);
    }
    void problem(const QString& text) override { keep(text); }
    void notice(const QString& text) override { keep(text); }
    // The record's sets as the listing found them: a download that begins meanwhile changes the record.
    void memberKnown(const MemberFacts& member, MemberRecord* record) override {
        m_member = member;
        if (record) m_seen = record->seenAlbums(), m_locked = record->protectedAlbums();
    }
    void albumListed(const AlbumRecord& album) override {
        if (m_albums) m_albums->listed(album);
    }
    void listPageRead(int, int, int) override { handOn(false); }
    void listingEnded(const Listing& listing) override {
        handOn(true);
        if (m_albums) m_albums->feed()->close(int(listing.albums.size()));
    }
    const QSet<QString>& seen() const { return m_seen; }
    const QSet<QString>& locked() const { return m_locked; }

    QString first() {
        std::lock_guard guard(m_lock);
        return m_first;
    }

private:
    void keep(const QString& text) {
        std::lock_guard guard(m_lock);
        if (m_first.isEmpty()) m_first = text;
    }
    void handOn(bool ended) {
        if (!m_albums) return;
        const bool first = m_albums->handOn(
            ended, [this](const std::vector<AlbumRecord>& listed, bool, QList<int>& places, bool&) {
                for (; m_next < listed.size(); ++m_next)
                    if (KindOf(listed[m_next], m_seen, m_locked) == AlbumKind::Fresh)
                        places.append(int(m_next));
            });
        if (first && m_begun) m_begun(m_member);
    }

    std::mutex m_lock;
    QString m_first;
    // The listing's thread only.
    ListedAlbums* m_albums = nullptr;
    std::function<void(const MemberFacts&)> m_begun;
    MemberFacts m_member;
    QSet<QString> m_seen, m_locked;
    size_t m_next = 0; // the next listed album to look at
};

QString HostOf(const QString& address) {
    return QUrl(address.trimmed()).host().toLower();
}

// begun: with a download to follow, gets the entry's feed with its first new album (an entry followed from
// now on has none).
FollowCheck CheckOne(const FollowEntry& entry, const QString& skipTitles, JobQuestions& questions,
                     const StopToken& stop, const NamingRules& naming,
                     const std::function<void(const MemberFacts&, std::shared_ptr<AlbumFeed>)>& begun) {
    FollowCheck check;
    check.followed = entry;
    CheckEvents events;
    std::optional<ListedAlbums> fed;
    if (begun && !entry.seenPending) {
        fed.emplace(naming);
        events.feedInto(&*fed, [&](const MemberFacts& member) { begun(member, fed->feed()); });
    }
    ListRequest request{entry.address, entry.save, skipTitles, true};
    check.listing = RunJob(request, events, questions, stop);
    if (fed) fed->feed()->close(int(check.listing.albums.size())); // also after an address refused
    const Listing& listing = check.listing;
    MemberRecord* record = listing.record.get();
    if (entry.seenPending && record && !listing.stopped && !listing.albums.empty()) {
        QString why;
        check.seenMarked =
            MarkListedAsSeen(*record, listing.albums, QDateTime::currentSecsSinceEpoch(), why) >= 0;
        if (!check.seenMarked) check.problem = why;
    }
    // Fed albums were judged by the record as the listing found it; the same judgement here.
    const QSet<QString> seen = fed ? events.seen() : record ? record->seenAlbums() : QSet<QString>();
    const QSet<QString> locked = fed ? events.locked() : record ? record->protectedAlbums() : QSet<QString>();
    for (qsizetype i = 0; i < qsizetype(listing.albums.size()); ++i) {
        switch (KindOf(listing.albums[size_t(i)], seen, locked)) {
        case AlbumKind::Complete:
            ++check.complete;
            break;
        case AlbumKind::Ignored:
            break;
        case AlbumKind::Removed:
            ++check.removed;
            break;
        case AlbumKind::Seen:
            ++check.seen;
            break;
        case AlbumKind::Protected:
            ++check.protectedAlbums;
            break;
        case AlbumKind::Fresh:
            check.fresh.append(int(i));
            break;
        }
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
                   const StopToken& stop, const std::function<void(FollowCheck&&)>& taken,
                   const std::function<void(CheckBegun&&)>& fed) {
    const qsizetype n = request.entries.size();
    std::vector<bool> begun(static_cast<size_t>(n), false);
    std::vector<bool> feeding(static_cast<size_t>(n), false); // its download began from its feed
    QSet<QString> busyHosts;
    std::deque<CheckBegun> feeds;  // feeds with their first albums, not yet taken
    std::deque<FollowCheck> ended; // checks that ended, not yet taken
    int working = 0;               // checking threads still at work
    int listing = 0;               // checks between their start and their end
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
            ++listing;
            held.unlock();
            const FollowEntry& entry = request.entries[i];
            const auto ready = [&](const MemberFacts& member, std::shared_ptr<AlbumFeed> feed) {
                std::lock_guard guard(lock);
                feeding[size_t(i)] = true;
                feeds.push_back({i, entry, member, std::move(feed)});
                changed.notify_all();
            };
            FollowCheck check =
                CheckOne(entry, request.skipTitles, questions, stop, request.naming,
                         fed && request.downloadFollows
                             ? std::function<void(const MemberFacts&, std::shared_ptr<AlbumFeed>)>(ready)
                             : nullptr);
            check.entry = i;
            bool fromFeed = false;
            {
                std::lock_guard guard(lock);
                // A feed not taken by now is not taken at all: the check's albums go the usual way.
                const auto untaken = std::find_if(feeds.begin(), feeds.end(),
                                                  [i](const CheckBegun& b) { return b.entry == i; });
                if (untaken != feeds.end()) {
                    feeds.erase(untaken);
                    feeding[size_t(i)] = false;
                }
                fromFeed = feeding[size_t(i)];
            }
            // The record goes on to the entry's download, if one follows (and did not begin from the feed
            // with a record of its own) and not too many are open; only a record kept counts, as only a
            // record kept is given back.
            bool keep =
                request.downloadFollows && !fromFeed && !check.fresh.isEmpty() && check.listing.record;
            if (keep && recordsKept.fetch_add(1) >= FOLLOW_RECORDS_KEPT) {
                --recordsKept;
                keep = false;
            }
            if (!keep) check.listing.record.reset();
            if (!check.listing.stopped) events.checked(check);
            held.lock();
            --listing;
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
    // Each check is taken as it ends, while the others go on. A feed is taken (its download begins before
    // its check ended) once its check is the last one listing and nothing else waits: a download that waits
    // for its list holds up no other entry.
    const auto feedFirst = [&] {
        return !feeds.empty() && ended.empty() && listing == 1 &&
               std::find(begun.begin(), begun.end(), false) == begun.end();
    };
    std::unique_lock held(lock);
    for (;;) {
        changed.wait(held, [&] { return feedFirst() || !ended.empty() || working == 0; });
        if (feedFirst()) {
            CheckBegun feed = std::move(feeds.front());
            feeds.pop_front();
            held.unlock();
            fed(std::move(feed));
            held.lock();
            continue;
        }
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
