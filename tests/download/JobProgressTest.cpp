// What a download reports besides its texts: counts over the whole job that never run backwards, and
// one outcome per album, in job order, whatever order the albums settle in.
#include "download/DownloadJob.h"

#include "SiteFixture.h"

#include <functional>

namespace {

class JobProgress : public SiteFixture {
protected:
    std::function<void(DemoSite&)> shaper;
    void shape(DemoSite& s) override {
        if (shaper) shaper(s);
    }
    void start(const DemoOptions& o, DownloadOptionBits options = Options({DownloadOption::Large})) {
        startSite(o);
        setOptions(options, 3);
        list();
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
    events->answerYes = false;
    download({0, 2, 3, 1});

    ASSERT_FALSE(events->progressSteps.isEmpty());
    int lastDone = 0, lastKnown = 0;
    for (const DownloadProgress& p : events->progressSteps) {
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
    const DownloadProgress& end = events->progressSteps.last();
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
    const QList<AlbumOutcome> albums = outcomes();
    ASSERT_EQ(albums.size(), 4);
    EXPECT_EQ(result.albums.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const AlbumOutcome& a = albums[i];
        EXPECT_EQ(a.position, i + 1);
        EXPECT_EQ(a.albumIndex, expected[i].albumIndex) << i;
        EXPECT_EQ(a.end, expected[i].end) << i;
        EXPECT_EQ(a.pictures, expected[i].pictures) << i;
        EXPECT_EQ(a.failed, expected[i].failed) << i;
    }
    EXPECT_EQ(albums[3].folder, save() + "/demo/" + listing.albums[1].name + "/");
    EXPECT_TRUE(albums[1].folder.isEmpty());
}

// Answered yes, the album is opened in the login browser; one still locked afterwards counts as left out.
TEST_F(JobProgress, AnAlbumStillLockedAfterTheBrowserIsLeftOut) {
    DemoOptions o;
    o.albums = 3;
    o.photos = 2;
    start(o);
    events->answerYes = true;
    download({2});
    EXPECT_EQ(events->logins.size(), 1);
    ASSERT_EQ(outcomes().size(), 1);
    EXPECT_EQ(outcomes()[0].end, AlbumOutcome::End::Protected);
}

// A stop: the album that was downloading ends as stopped, albums never begun are not reported.
TEST_F(JobProgress, AStopEndsTheAlbumInHandAsStopped) {
    DemoOptions o;
    o.albums = 3;
    o.photos = 10;
    o.latencyMs = 200;
    o.lockedAlbum = -1;
    start(o);
    // Once two pictures of the job are done.
    events->onProgress = [this](const DownloadProgress& p) {
        if (p.jobDone >= 2) stopJobs();
    };
    download({0, 1, 2});
    EXPECT_EQ(result.ending, DownloadEnding::Stopped);
    const QList<AlbumOutcome> albums = outcomes();
    ASSERT_GE(albums.size(), 1);
    ASSERT_LE(albums.size(), 2);
    for (const AlbumOutcome& a : albums)
        EXPECT_EQ(a.end, AlbumOutcome::End::Stopped);
    EXPECT_EQ(events->progressSteps.last().jobAlbumsDone, albums.size());
}

} // namespace
