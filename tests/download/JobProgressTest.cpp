// What a download tells its host besides the texts: counts over the whole job that never run backwards, and
// one outcome per album, in job order, whatever order the albums settle in.
#include "download/DownloadJob.h"

#include "DownloadFixture.h"
#include "core/AlbumList.h"
#include "listing/ListJob.h"

#include <functional>

namespace {

class JobProgress : public DownloadFixture {
protected:
    std::function<void(DemoSite&)> shaper;
    void shape(DemoSite& s) override {
        if (shaper) shaper(s);
    }
    void start(const DemoOptions& o, uint16_t flags = SSF_YUPOO_LARGE) {
        startSite(o);
        state->settings.modify([&](ST_SETTINGS& s) {
            s.saveSet[7].wFlags = flags;
            s.downSet[7].nThreads = 3;
            return true;
        });
        host->address = site->memberListAddress();
        StartOrStopListJob(*state, *host);
        state->listThread.join();
        host->savePath = dataDir.path() + "/save";
    }
    void download(QList<int> albums) {
        host->selection = albums;
        StartOrStopDownloadJob(*downloadJob);
        state->downThread.join();
    }
};

// Album 1 has a failing picture, album 3 (index 2) is protected and left locked, album 4 is downloaded
// after it: the protected album is reported after album 1 and before album 4, though it never reached the
// pool.
TEST_F(JobProgress, CountsCoverTheJobAndAlbumsEndInOrder) {
    DemoOptions o;
    o.albums = 4;
    o.photos = 7;
    o.photosPerPage = 3;
    o.latencyMs = 20;
    shaper = [](DemoSite& s) { s.albums()[0].photos[4].failing = true; };
    start(o);
    host->answerYes = false;
    download({0, 2, 3, 1});

    ASSERT_FALSE(host->progress.isEmpty());
    int lastDone = 0, lastKnown = 0;
    for (const DownloadProgress& p : host->progress) {
        EXPECT_LE(p.jobDone, p.jobPictures);
        EXPECT_LE(p.albumDone, p.albumPictures);
        EXPECT_LE(p.jobAlbumsDone, p.jobAlbums);
        EXPECT_EQ(p.jobAlbums, 4);
        if (p.step != DownloadProgress::Step::PictureDone) continue; // workers report in any order
        lastDone = std::max(lastDone, p.jobDone);
        lastKnown = std::max(lastKnown, p.jobPictures);
    }
    EXPECT_EQ(lastDone, 3 * 7);
    EXPECT_EQ(lastKnown, 3 * 7);
    const DownloadProgress& end = host->progress.last();
    EXPECT_EQ(end.step, DownloadProgress::Step::JobEnded);
    EXPECT_EQ(end.jobDone, 3 * 7);
    EXPECT_EQ(end.jobAlbumsDone, 4);

    struct Expected {
        int albumIndex;
        AlbumOutcome::End end;
        int pictures, failed;
    };
    const Expected expected[] = {
        {0, AlbumOutcome::End::Failed, 7, 1},
        {2, AlbumOutcome::End::Protected, 0, 0},
        {3, AlbumOutcome::End::Complete, 7, 0},
        {1, AlbumOutcome::End::Complete, 7, 0},
    };
    ASSERT_EQ(host->albums.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const AlbumOutcome& a = host->albums[i];
        EXPECT_EQ(a.position, i + 1);
        EXPECT_EQ(a.albumIndex, expected[i].albumIndex) << i;
        EXPECT_EQ(a.end, expected[i].end) << i;
        EXPECT_EQ(a.pictures, expected[i].pictures) << i;
        EXPECT_EQ(a.failed, expected[i].failed) << i;
    }
    EXPECT_EQ(host->albums[3].folder,
              dataDir.path() + "/save/demo/" + AlbumAt(state->m_pAlbumList, 1).strName + "/");
    EXPECT_TRUE(host->albums[1].folder.isEmpty());
}

// Answered yes, the album is opened in the login browser; one still locked afterwards counts as left out.
TEST_F(JobProgress, AnAlbumStillLockedAfterTheBrowserIsLeftOut) {
    DemoOptions o;
    o.albums = 3;
    o.photos = 2;
    start(o);
    host->answerYes = true;
    download({2});
    EXPECT_EQ(host->logins.size(), 1);
    ASSERT_EQ(host->albums.size(), 1);
    EXPECT_EQ(host->albums[0].end, AlbumOutcome::End::Protected);
}

// A stop: the album that was downloading ends as stopped, albums never begun are not reported.
TEST_F(JobProgress, AStopEndsTheAlbumInHandAsStopped) {
    DemoOptions o;
    o.albums = 3;
    o.photos = 10;
    o.latencyMs = 200;
    o.lockedAlbum = -1;
    start(o);
    host->onDetail = [this](const QString&) {
        if (downloadJob->picturesDone.load() >= 2 && state->m_nDownState.load() != DOWN_STOP)
            StartOrStopDownloadJob(*downloadJob);
    };
    download({0, 1, 2});
    EXPECT_EQ(state->downOutcome.load(), DownOutcome::Stopped);
    ASSERT_GE(host->albums.size(), 1);
    ASSERT_LE(host->albums.size(), 2);
    for (const AlbumOutcome& a : host->albums)
        EXPECT_EQ(a.end, AlbumOutcome::End::Stopped);
    EXPECT_EQ(host->progress.last().jobAlbumsDone, host->albums.size());
}

} // namespace
