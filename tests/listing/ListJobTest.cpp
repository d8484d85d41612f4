#include "listing/ListJob.h"
#include "listing/ListingProblems.h"

#include "DemoFixture.h"
#include "base/Utf16.h"
#include "core/AlbumList.h"
#include "settings/Settings.h"
#include "text/CleanFileName.h"

#include <QSet>

#include <functional>

namespace {

class ListJob : public DemoFixture {
protected:
    std::function<void(DemoSite&)> shaper;
    void shape(DemoSite& s) override {
        if (shaper) shaper(s);
    }
    // Presses "获取相册" with the address and waits for the job.
    void list(const QString& address) {
        host->address = address;
        StartOrStopListJob(*state, *host);
        ASSERT_TRUE(state->listThread.joinable());
        state->listThread.join();
        EXPECT_EQ(state->m_nListState.load(), LIST_IDLE);
    }
    QString member() const { return site->memberListAddress(); }
    QStringList names() const {
        QStringList out;
        for (int i = 0; i < AlbumCount(state->m_pAlbumList); ++i)
            out << AlbumAt(state->m_pAlbumList, i).strName;
        return out;
    }
};

TEST_F(ListJob, ReadsEveryPageOfAMemberAndPublishesTheResult) {
    DemoOptions o;
    o.albums = 9;
    o.albumsPerPage = 4;
    startSite(o);
    list("  " + member() + "page2/  "); // the page part is dropped, blanks trimmed
    EXPECT_EQ(site->stats().listPages.load(), 3);
    ASSERT_EQ(AlbumCount(state->m_pAlbumList), 9);
    EXPECT_EQ(host->rows.size(), 9);
    const AlbumRecord first = AlbumAt(state->m_pAlbumList, 0);
    EXPECT_EQ(first.strName, site->albums()[0].name);
    EXPECT_EQ(first.strUrl, QString::fromStdString(site->base()) + "/photos/demo/albums/3000/");
    EXPECT_EQ(first.strCoverUrl, QString::fromStdString(site->base()) + "/cover/demo/3000.jpg");
    EXPECT_EQ(first.nPicCount, 12);
    EXPECT_EQ(first.nFlags, 0u);
    EXPECT_EQ(AlbumAt(state->m_pAlbumList, 2).nFlags, ALBUM_ENCRYPTED);
    EXPECT_EQ(AlbumAt(state->m_pAlbumList, 3).strName, site->albums()[3].name); // "&amp;" decoded
    EXPECT_TRUE(site->albums()[3].name.contains('&'));
    EXPECT_EQ(state->ownerDir(), "demo/");
    EXPECT_EQ(state->subDir(), "");
    EXPECT_EQ(host->stages.last(), QString::fromUtf16(u"获取相册列表完成，共9个"));
    EXPECT_EQ(host->captions.last(), QString::fromUtf16(u"相册列表(共9个)"));
    EXPECT_EQ(host->listingLooks, 1);
    EXPECT_EQ(host->listingLeft, 1);
    EXPECT_TRUE(host->lastAlbumsFound);
    EXPECT_EQ(host->finishes, 1);
    EXPECT_TRUE(host->messages.isEmpty());
    // The history keeps the address as typed (trimmed), and the settings file has it.
    const QString typed = member() + "page2/";
    EXPECT_EQ(host->completions, QStringList{typed});
    ST_SETTINGS saved;
    LoadSettings(saved, dataDir.path());
    EXPECT_EQ(HistoryEntries(saved, HISTORY_URL), QStringList{typed});
}

TEST_F(ListJob, AFirstPageThatIsTheLastMakesOneRequest) {
    DemoOptions o;
    o.albums = 3;
    o.albumsPerPage = 4;
    startSite(o);
    list(member());
    EXPECT_EQ(site->stats().listPages.load(), 1);
    EXPECT_EQ(AlbumCount(state->m_pAlbumList), 3);
}

TEST_F(ListJob, UpperCaseBoxMarkersAreFoundToo) {
    DemoOptions o;
    o.upperSetCase = true;
    o.albums = 5;
    startSite(o);
    list(member());
    EXPECT_EQ(AlbumCount(state->m_pAlbumList), 5);
    EXPECT_EQ(site->stats().listPages.load(), 2);
}

TEST_F(ListJob, AStopRequestEndsAfterTheAlbumBeingAdded) {
    DemoOptions o;
    o.albums = 9;
    startSite(o);
    host->onRow = [this](int i) {
        if (i == 1) StartOrStopListJob(*state, *host); // the button again: stop
    };
    list(member());
    EXPECT_EQ(AlbumCount(state->m_pAlbumList), 2);
    EXPECT_EQ(site->stats().listPages.load(), 1);
    EXPECT_EQ(host->stages.last(), QString::fromUtf16(u"获取相册列表已终止，共2个"));
    EXPECT_EQ(host->completions.size(), 1); // a stopped listing with albums is recorded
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
    ASSERT_EQ(AlbumCount(state->m_pAlbumList), 1);
    const AlbumRecord r = AlbumAt(state->m_pAlbumList, 0);
    EXPECT_EQ(r.strName, site->albums()[1].name);
    EXPECT_EQ(r.strUrl, member() + "3001/");
    EXPECT_EQ(r.strCoverUrl, "");
    EXPECT_EQ(r.nPicCount, 12);
    EXPECT_EQ(state->ownerDir(), "demo/");
    EXPECT_EQ(site->stats().albumPages.load(), 1);
    EXPECT_EQ(site->stats().listPages.load(), 0);
}

TEST_F(ListJob, ASingleAlbumWithAnOverlongNameIsNotAdded) {
    shaper = [](DemoSite& s) { s.albums()[1].name = QString(301, 'n'); };
    startSite();
    list(member() + "3001/");
    EXPECT_EQ(AlbumCount(state->m_pAlbumList), 0);
    EXPECT_EQ(host->messages, QStringList{NothingFoundText(QString())});
    EXPECT_TRUE(host->completions.isEmpty());
}

TEST_F(ListJob, LongListNamesAreCutForTheRowAndTheRecord) {
    shaper = [](DemoSite& s) { s.albums()[0].name = QString(120, 'x'); };
    startSite();
    list(member());
    EXPECT_EQ(host->rows[0].strName.size(), 80);
    EXPECT_EQ(AlbumAt(state->m_pAlbumList, 0).strName.size(), 80);
}

TEST_F(ListJob, NothingFoundSaysWhyAndKeepsTheHistory) {
    startSite();
    list(QString::fromStdString(site->base()) + "/photos/nobody/albums/");
    EXPECT_EQ(AlbumCount(state->m_pAlbumList), 0);
    ASSERT_EQ(host->messages.size(), 1);
    EXPECT_TRUE(host->messages[0].contains(U(u"没有这个用户或店铺（网页不存在，404）")))
        << host->messages[0].toStdString();
    EXPECT_FALSE(host->lastAlbumsFound);
    EXPECT_EQ(host->stages.last(), QString::fromUtf16(u"获取相册列表完成，共0个"));
    ST_SETTINGS saved;
    LoadSettings(saved, dataDir.path());
    EXPECT_TRUE(HistoryEntries(saved, HISTORY_URL).isEmpty());
}

// An address that cannot be listed is refused before anything changes: no thread, no look, no cleared list.
TEST_F(ListJob, UnusableAddresses) {
    startSite();
    const auto refused = [this](const QString& address) {
        host->messages.clear();
        host->address = address;
        StartOrStopListJob(*state, *host);
        EXPECT_FALSE(state->listThread.joinable()) << address.toStdString();
        EXPECT_EQ(host->messages, QStringList{AddressProblem(address.trimmed())}) << address.toStdString();
        EXPECT_EQ(host->listingLooks, 0) << address.toStdString();
        EXPECT_EQ(host->clears, 0) << address.toStdString();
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
    host->messages.clear();
    list("HTTP://" + QString::fromStdString(site->hostPort()) + "/photos/demo/albums/");
    EXPECT_TRUE(host->messages.isEmpty()) << host->messages.join("\n").toStdString();
    EXPECT_GT(AlbumCount(state->m_pAlbumList), 0);
}

TEST_F(ListJob, TheButtonDoesNothingBeforeStartUpEnds) {
    startSite();
    state->m_bStarted = 0;
    host->address = member();
    StartOrStopListJob(*state, *host);
    EXPECT_FALSE(state->listThread.joinable());
    EXPECT_EQ(state->m_nListState.load(), LIST_IDLE);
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
        qputenv("NORVALE_SITE_ALT_HOST", QByteArray::fromStdString(site->altHost()));
        list(member());
        EXPECT_EQ(AlbumCount(state->m_pAlbumList), 2) << int(layout);
        EXPECT_EQ(site->stats().failedPages.load(), 4) << int(layout); // every try of a page
        EXPECT_TRUE(state->listFailure().endsWith(": HTTP 500")) << state->listFailure().toStdString();
        ASSERT_FALSE(host->problems.isEmpty());
        EXPECT_EQ(host->problems.last(), FetchFailedText(state->listFailure())) << int(layout);
        EXPECT_TRUE(host->messages.isEmpty()); // albums were found: no notice in the way

        // The fault healed: the whole list, and no failure left over from the last listing.
        site->setFaults(false);
        list(member());
        EXPECT_EQ(AlbumCount(state->m_pAlbumList), 6) << int(layout);
        EXPECT_TRUE(state->listFailure().isEmpty());
        TearDown();
    }
}

// Markup the site escaped stays text: a title that reads like a comment start or a script tag hides no album
// and no picture, and a quote in a title does not cut it. Both layouts.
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
        qputenv("NORVALE_SITE_ALT_HOST", QByteArray::fromStdString(site->altHost()));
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
        r.strName = title;
        AddAlbum(list, r);
    }
    QSet<QString> shown;
    for (int i = 0; i < 4000; ++i)
        shown.insert(CutAlbumNameForRow(list, i).strName);
    EXPECT_EQ(shown.size(), 4000);
    EXPECT_EQ(AlbumAt(list, 0).strName, QString(80, u'题'));
    EXPECT_EQ(AlbumAt(list, 1).strName, QString(76, u'题') + " (1)");
    EXPECT_EQ(AlbumAt(list, 3999).strName, QString(73, u'题') + " (3999)");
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
    qputenv("NORVALE_SITE_ALT_HOST", QByteArray::fromStdString(site->altHost()));
    list(member());
    QStringList expected;
    for (const DemoAlbum& a : site->albums())
        expected << a.name;
    EXPECT_EQ(names(), expected);
    ASSERT_EQ(host->rows.size(), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(host->rows[i].strName, expected[i]) << i;
    EXPECT_EQ(site->stats().listPages.load(), 7); // no page past the last one announced
    EXPECT_TRUE(state->listFailure().isEmpty());
    qunsetenv("NORVALE_SITE_ALT_HOST");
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
    qputenv("NORVALE_SITE_ALT_HOST", QByteArray::fromStdString(site->altHost()));
    host->onRow = [this](int i) {
        if (i == 4) StartOrStopListJob(*state, *host); // the button again: stop, on page 3
    };
    list(member());
    EXPECT_EQ(AlbumCount(state->m_pAlbumList), 5);
    EXPECT_EQ(host->rows.size(), 5);
    EXPECT_TRUE(state->listFailure().isEmpty()); // a stop is no failure
    EXPECT_LT(site->stats().listPages.load(), 20);
    qunsetenv("NORVALE_SITE_ALT_HOST");
}
