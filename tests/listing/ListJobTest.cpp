#include "listing/ListJob.h"
#include "listing/ListingProblems.h"
#include "listing/ListingRun.h"

#include "SiteFixture.h"
#include "base/Utf16.h"
#include "core/AlbumList.h"
#include "text/CleanFileName.h"

#include <QSet>

#include <functional>

namespace {

class ListJob : public SiteFixture {
protected:
    std::function<void(DemoSite&)> shaper;
    void shape(DemoSite& s) override {
        if (shaper) shaper(s);
    }
    // Lists the address as a job of the runner, as the window does, and waits for the job.
    void listOnThread(const QString& address) {
        const JobHandle<Listing> job = runner->start(ListRequest{address, save()}, *events, *events);
        ASSERT_TRUE(job.valid());
        job.wait();
        EXPECT_FALSE(runner->running(JobKind::Listing));
        std::lock_guard g(events->lock);
        ASSERT_FALSE(events->listings.isEmpty());
        listing = events->listings.last();
    }
    QString member() const { return site->memberListAddress(); }
    int count() const { return static_cast<int>(listing.albums.size()); }
    QStringList names() const {
        QStringList out;
        for (const AlbumRecord& r : listing.albums)
            out << r.name;
        return out;
    }
};

TEST_F(ListJob, ReadsEveryPageOfAMemberAndPublishesTheResult) {
    DemoOptions o;
    o.albums = 9;
    o.albumsPerPage = 4;
    startSite(o);
    listOnThread("  " + member() + "page2/  "); // the page part is dropped, blanks trimmed
    EXPECT_EQ(site->stats().listPages.load(), 3);
    ASSERT_EQ(count(), 9);
    EXPECT_EQ(events->rows.size(), 9);
    const AlbumRecord& first = listing.albums[0];
    EXPECT_EQ(first.name, site->albums()[0].name);
    EXPECT_EQ(first.address, QString::fromStdString(site->base()) + "/photos/demo/albums/3000/");
    EXPECT_EQ(first.coverAddress, QString::fromStdString(site->base()) + "/cover/demo/3000.jpg");
    EXPECT_EQ(first.albumId, "3000");
    EXPECT_EQ(first.pictureCount, 12);
    EXPECT_EQ(first.flags, 0u);
    EXPECT_EQ(listing.albums[2].flags, ALBUM_ENCRYPTED);
    EXPECT_EQ(listing.albums[3].name, site->albums()[3].name); // "&amp;" decoded
    EXPECT_TRUE(site->albums()[3].name.contains('&'));
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(listing.albums[size_t(i)].listIndex, i);
        EXPECT_EQ(events->rows[i].name, listing.albums[size_t(i)].name) << i;
    }
    EXPECT_EQ(listing.member.ownerFolder, "demo/");
    EXPECT_EQ(listing.member.subFolder, "");
    EXPECT_TRUE(listing.failure.isEmpty());
    EXPECT_FALSE(listing.stopped);
    EXPECT_EQ(events->stages.last(), QString::fromUtf16(u"获取相册列表完成，共9个"));
    EXPECT_EQ(events->listingsStarted, 1);
    ASSERT_EQ(events->listings.size(), 1);
    EXPECT_TRUE(events->notices.isEmpty());
    // The address as typed (trimmed): what the window keeps in its history.
    EXPECT_EQ(listing.address, member() + "page2/");
}

TEST_F(ListJob, AFirstPageThatIsTheLastMakesOneRequest) {
    DemoOptions o;
    o.albums = 3;
    o.albumsPerPage = 4;
    startSite(o);
    list(member());
    EXPECT_EQ(site->stats().listPages.load(), 1);
    EXPECT_EQ(count(), 3);
}

TEST_F(ListJob, UpperCaseBoxMarkersAreFoundToo) {
    DemoOptions o;
    o.upperSetCase = true;
    o.albums = 5;
    startSite(o);
    list(member());
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(site->stats().listPages.load(), 2);
}

TEST_F(ListJob, AStopRequestEndsAfterTheAlbumBeingAdded) {
    DemoOptions o;
    o.albums = 9;
    startSite(o);
    events->onRow = [this](const AlbumRecord& r) {
        if (r.listIndex == 1) stopJobs(); // the button again: stop
    };
    listOnThread(member());
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(listing.stopped);
    EXPECT_TRUE(listing.failure.isEmpty()); // a stop is no failure of the site
    EXPECT_EQ(site->stats().listPages.load(), 1);
    EXPECT_EQ(events->stages.last(), QString::fromUtf16(u"获取相册列表已终止，共2个"));
    EXPECT_EQ(events->listings.size(), 1); // a stopped listing with albums ends as any other
}

TEST_F(ListJob, DuplicateNamesAreNumbered) {
    shaper = [](DemoSite& s) {
        for (DemoAlbum& a : s.albums())
            a.name = QString::fromUtf16(u"同名相册");
    };
    DemoOptions o;
    o.albums = 3;
    startSite(o);
    list(member());
    const QString n = QString::fromUtf16(u"同名相册");
    EXPECT_EQ(names(), (QStringList{n, n + " (1)", n + " (2)"}));
}

TEST_F(ListJob, TheSingleAlbumPathDropsTheQuery) {
    startSite();
    list(member() + "3001/?from=share&x=1");
    ASSERT_EQ(count(), 1);
    const AlbumRecord& r = listing.albums[0];
    EXPECT_EQ(r.name, site->albums()[1].name);
    EXPECT_EQ(r.address, member() + "3001/");
    EXPECT_EQ(r.albumId, "3001");
    EXPECT_EQ(r.coverAddress, "");
    EXPECT_EQ(r.pictureCount, 12);
    EXPECT_EQ(listing.member.ownerFolder, "demo/");
    EXPECT_EQ(site->stats().albumPages.load(), 1);
    EXPECT_EQ(site->stats().listPages.load(), 0);
}

TEST_F(ListJob, ASingleAlbumWithAnOverlongNameIsNotAdded) {
    shaper = [](DemoSite& s) { s.albums()[1].name = QString(301, 'n'); };
    startSite();
    list(member() + "3001/");
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(events->notices, QStringList{NothingFoundText(QString())});
}

TEST_F(ListJob, LongListNamesAreCutForTheRowAndTheRecord) {
    shaper = [](DemoSite& s) { s.albums()[0].name = QString(120, 'x'); };
    startSite();
    list(member());
    EXPECT_EQ(events->rows[0].name.size(), 80);
    EXPECT_EQ(listing.albums[0].name.size(), 80);
}

TEST_F(ListJob, NothingFoundSaysWhy) {
    startSite();
    list(QString::fromStdString(site->base()) + "/photos/nobody/albums/");
    EXPECT_EQ(count(), 0);
    ASSERT_EQ(events->notices.size(), 1);
    EXPECT_TRUE(events->notices[0].contains(U(u"没有这个用户或店铺（网页不存在，404）")))
        << events->notices[0].toStdString();
    EXPECT_TRUE(listing.failure.contains("HTTP 404")) << listing.failure.toStdString();
    // Nothing could be read: a failure, never a finished list of none.
    EXPECT_EQ(events->stages.last(), U(u"获取相册列表失败：") + listing.failure);
}

// An address that cannot be listed is refused before anything is fetched: the notice says why, and the
// listing never starts.
TEST_F(ListJob, UnusableAddresses) {
    startSite();
    const auto refused = [this](const QString& address) {
        events->notices.clear();
        list(address);
        EXPECT_TRUE(listing.addressRefused) << address.toStdString();
        EXPECT_EQ(events->notices, QStringList{AddressProblem(address.trimmed())}) << address.toStdString();
        EXPECT_EQ(events->listingsStarted, 0) << address.toStdString();
        EXPECT_TRUE(events->listings.isEmpty()) << address.toStdString();
        EXPECT_FALSE(runner->anyRunning());
    };
    refused("   ");
    EXPECT_EQ(AddressProblem(""), BadAddressNotice());
    // Another site, another scheme: said so.
    refused("https://photos.example.com/demo/albums/");
    refused("ftp://" + QString::fromStdString(site->hostPort()) + "/");
    EXPECT_TRUE(AddressProblem("https://photos.example.com/").contains("photos.example.com"));
    EXPECT_TRUE(AddressProblem("ftp://x/").contains("https://"));
    EXPECT_EQ(site->stats().listPages.load(), 0);

    // The scheme in capitals means the same pages.
    events->notices.clear();
    list("HTTP://" + QString::fromStdString(site->hostPort()) + "/photos/demo/albums/");
    EXPECT_TRUE(events->notices.isEmpty()) << events->notices.join("\n").toStdString();
    EXPECT_GT(count(), 0);
}

} // namespace

// A list page after the first that fails (a server error with a body) is asked again like any page, and when
// it stays broken the listing keeps what it found and says why: in both layouts.
TEST_F(ListJob, AListPageThatFailsIsAskedAgainAndReported) {
    for (const DemoLayout layout : {DemoLayout::Classic, DemoLayout::Store}) {
        DemoOptions o;
        o.layout = layout;
        o.albums = 6;
        o.albumsPerPage = 2;
        o.failingListPage = 2;
        startSite(o);
        list(member());
        EXPECT_EQ(count(), 2) << int(layout);
        EXPECT_EQ(site->stats().failedPages.load(), 4) << int(layout); // every try of a page
        EXPECT_TRUE(listing.failure.endsWith(": HTTP 500")) << listing.failure.toStdString();
        ASSERT_FALSE(events->problems.isEmpty());
        EXPECT_EQ(events->problems.last(), PageFailedText(2, listing.failure)) << int(layout);
        EXPECT_TRUE(events->notices.isEmpty()); // albums were found: no notice in the way

        // The fault healed: the whole list, and no failure left over from the last listing.
        site->setFaults(false);
        list(member());
        EXPECT_EQ(count(), 6) << int(layout);
        EXPECT_TRUE(listing.failure.isEmpty());
        TearDown();
    }
}

// Markup the site escaped stays text: a title that reads like a comment start or a script tag hides no album
// and no picture, and a quote in a title does not cut it. Both layouts.
// A store whose pages never end stops at the bound, and says it stopped there: no page failed.
TEST_F(ListJob, AStoreWithoutEndStopsAtTheBoundAndSaysSo) {
    DemoOptions o;
    o.layout = DemoLayout::Store;
    o.albums = 3;
    o.endlessListPages = true;
    startSite(o);
    list(member());
    EXPECT_EQ(count(), LISTING_MAX_PAGES);
    EXPECT_TRUE(listing.failure.contains(QString("more than %1 list pages").arg(LISTING_MAX_PAGES)))
        << listing.failure.toStdString();
    ASSERT_FALSE(events->problems.isEmpty());
    EXPECT_EQ(events->problems.last(), StoppedAtBoundText(LISTING_MAX_PAGES, listing.failure));
}

TEST_F(ListJob, EscapedMarkupInTitlesIsText) {
    const QString titles[] = {QStringLiteral("Sale <!-- 50% off"), QStringLiteral("<script>var x;"),
                              QStringLiteral("He said \"yes\" & left"), QStringLiteral("last one")};
    for (const DemoLayout layout : {DemoLayout::Classic, DemoLayout::Store}) {
        DemoOptions o;
        o.layout = layout;
        o.albums = 4;
        o.albumsPerPage = 10;
        o.lockedAlbum = -1;
        shaper = [&](DemoSite& s) {
            for (size_t i = 0; i < 4; ++i)
                s.albums()[i].name = titles[i];
        };
        startSite(o);
        list(member());
        QStringList expected;
        for (QString t : titles) {
            CleanFileName(t, true); // as every album name is cleaned for its folder
            expected << t;
        }
        EXPECT_EQ(names(), expected) << int(layout);
        TearDown();
    }
}

// Thousands of albums of one long title: every one gets a name of its own, numbered in list order, for its
// row and its folder (a listing of this shape once took minutes).
TEST(AlbumNames, ManyAlbumsOfOneTitleAreNumberedInOrder) {
    AlbumList list;
    const QString title = QString(90, u'题');
    for (int i = 0; i < 4000; ++i) {
        AlbumRecord r;
        r.name = title;
        AddAlbum(list, r);
    }
    QSet<QString> shown;
    for (int i = 0; i < 4000; ++i)
        shown.insert(CutAlbumNameForRow(list, i).name);
    EXPECT_EQ(shown.size(), 4000);
    EXPECT_EQ(AlbumAt(list, 0).name, QString(80, u'题'));
    EXPECT_EQ(AlbumAt(list, 1).name, QString(76, u'题') + " (1)");
    EXPECT_EQ(AlbumAt(list, 3999).name, QString(73, u'题') + " (3999)");
}

// Once the first page of a store announces how many there are, the rest are read several at a time; rows
// still come in page order, numbered as before, however the pages arrive (page 2 answers last here).
TEST_F(ListJob, StorePagesReadAheadStillGiveRowsInPageOrder) {
    DemoOptions o;
    o.layout = DemoLayout::Store;
    o.albums = 14;
    o.albumsPerPage = 2;
    o.lockedAlbum = -1;
    o.slowListPage = 2;
    startSite(o);
    list(member());
    QStringList expected;
    for (const DemoAlbum& a : site->albums())
        expected << a.name;
    EXPECT_EQ(names(), expected);
    ASSERT_EQ(events->rows.size(), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(events->rows[i].name, expected[i]) << i;
    EXPECT_EQ(site->stats().listPages.load(), 7); // no page past the last one announced
    EXPECT_TRUE(listing.failure.isEmpty());
}

// A stop while pages are read ahead ends the listing after the album being added: no row of a later page
// comes, and the pages in flight are dropped.
TEST_F(ListJob, AStopWhileStorePagesAreReadAheadEndsAtOnce) {
    DemoOptions o;
    o.layout = DemoLayout::Store;
    o.albums = 40;
    o.albumsPerPage = 2;
    o.lockedAlbum = -1;
    o.latencyMs = 50;
    startSite(o);
    events->onRow = [this](const AlbumRecord& r) {
        if (r.listIndex == 4) stopJobs(); // the button again: stop, on page 3
    };
    listOnThread(member());
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(events->rows.size(), 5);
    EXPECT_TRUE(listing.stopped);
    EXPECT_TRUE(listing.failure.isEmpty()); // a stop is no failure
    EXPECT_LT(site->stats().listPages.load(), 20);
}

// A store whose first page announces far more pages than it has: the listing reads a few pages ahead only and
// ends at the first page past the store's end with every album. The last page again ends it as it would with
// the true count; a page without albums or a 404 before the announced end cannot be told from a busy site's,
// so the listing says it was cut there.
TEST_F(ListJob, AStoreThatAnnouncesMorePagesThanItHasEndsAtItsLastPage) {
    using Past = DemoOptions::PastLastPage;
    for (const Past past : {Past::Repeat, Past::Empty, Past::NotFound}) {
        DemoOptions o = StoreSite(5);
        o.albumsPerPage = 2;
        o.announcedListPages = 2147483647;
        o.pastLastListPage = past;
        startSite(o);
        list(member());
        EXPECT_EQ(count(), 5) << int(past);
        EXPECT_EQ(listing.failure.isEmpty(), past == Past::Repeat)
            << int(past) << " " << listing.failure.toStdString();
        EXPECT_FALSE(listing.stopped);
        // Three pages and the one past them (asked again when it showed nothing); the read-ahead asks for a
        // dozen more at most.
        EXPECT_GE(site->stats().listPages.load(), 4) << int(past);
        EXPECT_LE(site->stats().listPages.load(), 18) << int(past);
        TearDown();
    }
}
