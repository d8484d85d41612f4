// A store of many small albums: album pages are read ahead and the pictures of several albums are in flight
// together, yet albums end in grid order, at most W pictures are in flight, and a stop starts nothing new.
#include "download/DownloadJob.h"

#include "SiteFixture.h"
#include "download/PostDownload.h"

#include <QDir>
#include <QDirIterator>

#include <atomic>

namespace {

class AlbumsSideBySide : public SiteFixture {
protected:
    void begin(int albums, int photos, int latencyMs, int threads) {
        DemoOptions o = StoreSite(albums, photos);
        o.latencyMs = latencyMs;
        o.pictureBytes = 4 * 1024;
        startSite(o);
        setOptions(Options({}), threads);
        list();
        ASSERT_EQ(listing.albums.size(), size_t(albums));
    }
    void downloadAll() {
        QList<int> all;
        for (int i = 0; i < int(listing.albums.size()); ++i)
            all << i;
        download(all);
    }
    QString albumDir(int album) const { return save() + "/demo/" + listing.albums[size_t(album)].name + "/"; }
    int pictures(int album) const { // the album's pictures; videos are skipped
        int n = 0;
        for (const DemoPhoto& p : site->albums()[size_t(album)].photos)
            n += p.video ? 0 : 1;
        return n;
    }
    int files(int album) const {
        return int(QDir(albumDir(album)).entryList({"*.jpg", "*.png"}, QDir::Files).size());
    }
};

TEST_F(AlbumsSideBySide, SmallAlbumsOverlapYetEndInGridOrder) {
    const int threads = 9;
    begin(12, 3, 60, threads);
    downloadAll();

    EXPECT_TRUE(result.failedPictures.isEmpty()) << result.failedPictures.join('\n').toStdString();
    const QList<AlbumOutcome> albums = outcomes();
    ASSERT_EQ(albums.size(), 12);
    for (int i = 0; i < 12; ++i) {
        const AlbumOutcome& a = albums[i];
        EXPECT_EQ(a.position, i + 1);
        EXPECT_EQ(a.albumIndex, i);
        EXPECT_EQ(a.end, AlbumOutcome::End::Complete) << i;
        EXPECT_EQ(a.pictures, pictures(i)) << i;
        EXPECT_EQ(files(i), pictures(i)) << i;
        EXPECT_FALSE(ReadHistory(albumDir(i)).isEmpty()) << i;
    }
    DemoStats& stats = site->stats();
    // Several album pages at once, but a bounded number of them: pages 1 and 2 of eight albums ahead, and
    // the album being collected.
    EXPECT_GE(stats.maxAlbumPagesInFlight.load(), 2);
    EXPECT_LE(stats.maxAlbumPagesInFlight.load(), 17);
    // More pictures at once than one album holds, never more than W.
    EXPECT_GT(stats.maxPicturesInFlight.load(), 3);
    EXPECT_LE(stats.maxPicturesInFlight.load(), threads);
}

TEST_F(AlbumsSideBySide, AStopStartsNothingNewAndLeavesOnlyWholeAlbumsMarked) {
    const int threads = 4;
    begin(12, 6, 150, threads);
    std::atomic<int> requestedAtStop{-1};
    // Once eight pictures of the job are done: the first worker to see it stops the job.
    events->onProgress = [this, &requestedAtStop](const DownloadProgress& p) {
        if (p.jobDone < 8) return;
        int none = -1;
        if (requestedAtStop.compare_exchange_strong(none, site->stats().pictures.load())) stopJobs();
    };
    downloadAll();

    EXPECT_EQ(result.ending, DownloadEnding::Stopped);
    ASSERT_GE(requestedAtStop.load(), 0);
    // Only what was already on its way: no picture is asked for after the stop.
    EXPECT_LE(site->stats().pictures.load(), requestedAtStop.load() + threads);
    QDirIterator temporaries(save(), {".norvale-*"}, QDir::Files | QDir::Hidden,
                             QDirIterator::Subdirectories);
    EXPECT_FALSE(temporaries.hasNext()) << temporaries.next().toStdString();
    const QList<AlbumOutcome> albums = outcomes();
    ASSERT_LT(albums.size(), 12);
    for (const AlbumOutcome& a : albums) {
        const int i = a.albumIndex;
        // An album marked complete has every picture; the others are reported as stopped.
        if (a.end == AlbumOutcome::End::Complete) {
            EXPECT_EQ(files(i), pictures(i)) << i;
            EXPECT_FALSE(ReadHistory(albumDir(i)).isEmpty()) << i;
        } else {
            EXPECT_EQ(a.end, AlbumOutcome::End::Stopped) << i;
            EXPECT_TRUE(ReadHistory(albumDir(i)).isEmpty()) << i;
        }
    }
}

} // namespace
