// The sync of the followed addresses: each store's new albums are downloaded as soon as its own check ended
// (the last store listing: as soon as they are listed), so a store that is slow to list (here one whose pages
// never end, until the listing's bound) holds up only itself; the entries are still reported in the list's
// order.
#include "follow/FollowCheck.h"
#include "follow/FollowSync.h"

#include "SiteFixture.h"
#include "listing/ListingRun.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <mutex>

namespace {

// What a sync said, in the order it said it.
class SequenceEvents : public SyncEvents, public DownloadEvents {
public:
    void checked(const FollowCheck& c) override { say("checked " + c.followed.address); }
    void downloadStarting(const FollowCheck& c) override { say("download " + c.followed.address); }
    DownloadEvents& downloadEvents() override { return *this; }
    void albumFinished(const AlbumOutcome& o) override { say(QStringLiteral("album %1").arg(o.position)); }
    void synced(const FollowSync& s) override { say("synced " + s.check.followed.address); }

    QStringList said() {
        std::lock_guard g(m_lock);
        return m_said;
    }

private:
    void say(const QString& text) {
        std::lock_guard g(m_lock);
        m_said << text;
    }
    std::mutex m_lock;
    QStringList m_said;
};

class Sync : public SiteFixture {
protected:
    // Syncs these addresses into save(), as they would be followed; what it said goes to sequence.
    SyncResult syncOf(const QStringList& addresses, SequenceEvents& sequence) {
        SyncRequest request;
        request.dataDir = dataDir.path() + "/";
        for (const QString& address : addresses) {
            FollowEntry e;
            e.address = address;
            e.save = save();
            request.entries.append(e);
        }
        request.options = settings->downloadOptions();
        return runner->start(request, sequence, *events).result();
    }
};

TEST_F(Sync, AStoreSlowToListHoldsUpOnlyItself) {
    DemoOptions o = StoreSite(3, 2);
    o.otherStores = {QStringLiteral("second")};
    o.endlessListPages = true; // the member's store
    startSite(o);
    const QString endless = QString::fromStdString(site->storeBase()) + "/albums";
    const QString second = QString::fromStdString(site->storeBaseOf("second")) + "/albums";
    SequenceEvents sequence;
    const SyncResult synced = syncOf({endless, second}, sequence);

    const QStringList said = sequence.said();
    ASSERT_TRUE(said.contains("download " + second)) << said.join('\n').toStdString();
    EXPECT_LT(said.indexOf("download " + second), said.indexOf("checked " + endless))
        << said.join('\n').toStdString();
    EXPECT_LT(said.indexOf("synced " + endless), said.indexOf("synced " + second)); // the list's order
    ASSERT_EQ(synced.entries.size(), 2u);
    const FollowSync& stuck = synced.entries[0];
    EXPECT_EQ(int(stuck.check.listing.albums.size()), LISTING_MAX_PAGES);
    EXPECT_TRUE(
        stuck.check.problem.contains(QStringLiteral("more than %1 list pages").arg(LISTING_MAX_PAGES)))
        << stuck.check.problem.toStdString();
    EXPECT_EQ(synced.entries[1].downloaded(), 3);
}

// The only store left listing begins its download with its first new albums: one ends before its last list
// page is read, and the sync ends as it would have with the whole list first.
TEST_F(Sync, TheLastStoreListingDownloadsWhileItsListIsRead) {
    DemoOptions o = StoreSite(6, 2);
    o.albumsPerPage = 2;
    o.slowListPage = 3;
    o.slowListPageMs = 2000;
    startSite(o);
    const QString address = QString::fromStdString(site->storeBase()) + "/albums";
    SequenceEvents sequence;
    const SyncResult synced = syncOf({address}, sequence);

    const QStringList said = sequence.said();
    EXPECT_LT(said.indexOf("download " + address), said.indexOf("album 1")) << said.join('\n').toStdString();
    EXPECT_LT(said.indexOf("album 1"), said.indexOf("checked " + address)) << said.join('\n').toStdString();
    QStringList albums = said.filter(QRegularExpression("^album "));
    EXPECT_EQ(albums, (QStringList{"album 1", "album 2", "album 3", "album 4", "album 5", "album 6"}));
    ASSERT_EQ(synced.entries.size(), 1u);
    const FollowSync& s = synced.entries[0];
    EXPECT_EQ(s.check.fresh.size(), 6);
    EXPECT_EQ(s.downloaded(), 6);
    EXPECT_EQ(s.failed() + s.stopped(), 0);
    EXPECT_EQ(s.syncedEntry(0).fresh, 0);
}

// Checks with new albums whose member folder keeps no record (here a save folder that is a file) hand none on
// and so never count as keeping one: a store checked after many of them still hands its record on to its
// download.
TEST_F(Sync, ChecksWithoutARecordLeaveTheNextStoresRecordKept) {
    startSite(StoreSite(2, 1));
    const QString notAFolder = dataDir.path() + "/a-file";
    {
        QFile f(notAFolder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    FollowCheckRequest request;
    request.atOnce = 1; // one after another, in the entries' order
    request.downloadFollows = true;
    FollowEntry entry;
    entry.address = QString::fromStdString(site->storeBase()) + "/albums";
    entry.save = notAFolder;
    for (int i = 0; i < FOLLOW_RECORDS_KEPT + 1; ++i)
        request.entries.append(entry);
    entry.save = save();
    request.entries.append(entry);
    SequenceEvents sequence;
    std::vector<std::pair<int, bool>> taken; // entry, whether its record came with it
    CheckFollowed(request, sequence, *events, StopToken(), [&](FollowCheck&& check) {
        EXPECT_FALSE(check.fresh.isEmpty());
        taken.emplace_back(check.entry, check.listing.record != nullptr);
    });
    ASSERT_EQ(taken.size(), size_t(request.entries.size()));
    EXPECT_EQ(taken.front(), std::make_pair(0, false));
    EXPECT_EQ(taken.back(), std::make_pair(int(request.entries.size()) - 1, true));
}

} // namespace
