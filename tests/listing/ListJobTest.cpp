#include "listing/ListJob.h"

#include "DemoFixture.h"
#include "core/AlbumList.h"
#include "settings/Settings.h"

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
    EXPECT_EQ(host->stages.last(), QString::fromUtf16(u"获取相册列表完成，共2个"));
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
    EXPECT_EQ(host->messages, QStringList{NoAlbumsNotice()});
    EXPECT_TRUE(host->completions.isEmpty());
}

TEST_F(ListJob, LongListNamesAreCutForTheRowAndTheRecord) {
    shaper = [](DemoSite& s) { s.albums()[0].name = QString(120, 'x'); };
    startSite();
    list(member());
    EXPECT_EQ(host->rows[0].strName.size(), 80);
    EXPECT_EQ(AlbumAt(state->m_pAlbumList, 0).strName.size(), 80);
}

TEST_F(ListJob, NothingFoundShowsTheNoticeAndKeepsTheHistory) {
    startSite();
    list(QString::fromStdString(site->base()) + "/photos/nobody/albums/");
    EXPECT_EQ(AlbumCount(state->m_pAlbumList), 0);
    EXPECT_EQ(host->messages, QStringList{NoAlbumsNotice()});
    EXPECT_FALSE(host->lastAlbumsFound);
    EXPECT_EQ(host->stages.last(), QString::fromUtf16(u"获取相册列表完成，共0个"));
    ST_SETTINGS saved;
    LoadSettings(saved, dataDir.path());
    EXPECT_TRUE(HistoryEntries(saved, HISTORY_URL).isEmpty());
}

TEST_F(ListJob, UnusableAddresses) {
    startSite();
    list("   ");
    EXPECT_EQ(host->messages, QStringList{BadAddressNotice()});
    EXPECT_EQ(host->listingLooks, 0); // the look was never entered
    EXPECT_TRUE(host->stages.isEmpty());

    host->messages.clear();
    list("HTTP://" + QString::fromStdString(site->hostPort()) + "/photos/demo/albums/");
    EXPECT_EQ(host->messages, QStringList{BadAddressNotice()});
    EXPECT_EQ(host->listingLeft, 1); // finishing steps with 0 albums
    EXPECT_EQ(host->stages.last(), QString::fromUtf16(u"获取相册列表完成，共0个"));
    EXPECT_EQ(site->stats().listPages.load(), 0);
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
