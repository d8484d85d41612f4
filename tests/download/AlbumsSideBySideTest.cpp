// A store of many small albums: album pages are read ahead and the pictures of several albums are in flight
// together, yet albums end in grid order, at most W pictures are in flight, and a stop starts nothing new.
#include "download/DownloadJob.h"

#include "DownloadFixture.h"
#include "core/AlbumList.h"
#include "download/PostDownload.h"
#include "listing/ListJob.h"

#include <QDir>
#include <QDirIterator>

#include <atomic>

namespace {

class AlbumsSideBySide : public DownloadFixture {
protected:
    void begin(int albums, int photos, int latencyMs, uint16_t threads) {
        DemoOptions o;
        o.layout = DemoLayout::Store;
        o.albums = albums;
        o.photos = photos;
        o.lockedAlbum = -1;
        o.latencyMs = latencyMs;
        o.pictureBytes = 4 * 1024;
        startSite(o);
        qputenv("NORVALE_SITE_ALT_HOST", QByteArray::fromStdString(site->altHost()));
        state->settings.modify([&](ST_SETTINGS& s) {
            s.saveSet[7].wFlags = 0;
            s.downSet[7].nThreads = threads;
            return true;
        });
        host->address = site->memberListAddress();
        StartOrStopListJob(*state, *host);
        state->listThread.join();
        ASSERT_EQ(AlbumCount(state->m_pAlbumList), albums);
        host->savePath = dataDir.path() + "/save";
    }
    void downloadAll() {
        QList<int> all;
        for (int i = 0; i < AlbumCount(state->m_pAlbumList); ++i)
            all << i;
        host->selection = all;
        StartOrStopDownloadJob(*downloadJob);
        state->downThread.join();
    }
    void TearDown() override {
        DownloadFixture::TearDown();
        qunsetenv("NORVALE_SITE_ALT_HOST");
    }
    QString albumDir(int album) const {
        return host->savePath + "/demo/" + AlbumAt(state->m_pAlbumList, album).strName + "/";
    }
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
    const uint16_t threads = 9;
    begin(12, 3, 60, threads);
    downloadAll();

    EXPECT_TRUE(state->failedPictures().isEmpty()) << state->failedPictures().join('\n').toStdString();
    ASSERT_EQ(host->albums.size(), 12);
    for (int i = 0; i < 12; ++i) {
        const AlbumOutcome& a = host->albums[i];
        EXPECT_EQ(a.position, i + 1);
        EXPECT_EQ(a.albumIndex, i);
        EXPECT_EQ(a.end, AlbumOutcome::End::Complete) << i;
        EXPECT_EQ(a.pictures, pictures(i)) << i;
        EXPECT_EQ(files(i), pictures(i)) << i;
        EXPECT_FALSE(ReadHistory(albumDir(i)).isEmpty()) << i;
    }
    DemoStats& stats = site->stats();
    // Several album pages at once, but a bounded number of them.
    EXPECT_GE(stats.maxAlbumPagesInFlight.load(), 2);
    EXPECT_LE(stats.maxAlbumPagesInFlight.load(), 5);
    // More pictures at once than one album holds, never more than W.
    EXPECT_GT(stats.maxPicturesInFlight.load(), 3);
    EXPECT_LE(stats.maxPicturesInFlight.load(), threads);
}

TEST_F(AlbumsSideBySide, AStopStartsNothingNewAndLeavesOnlyWholeAlbumsMarked) {
    const uint16_t threads = 4;
    begin(12, 6, 150, threads);
    std::atomic<int> requestedAtStop{-1};
    host->onDetail = [this, &requestedAtStop](const QString&) {
        if (downloadJob->picturesDone.load() >= 8 && state->m_nDownState.load() != DOWN_STOP) {
            requestedAtStop = site->stats().pictures.load();
            StartOrStopDownloadJob(*downloadJob);
        }
    };
    downloadAll();

    EXPECT_EQ(state->downOutcome.load(), DownOutcome::Stopped);
    ASSERT_GE(requestedAtStop.load(), 0);
    // Only what was already on its way: no picture is asked for after the stop.
    EXPECT_LE(site->stats().pictures.load(), requestedAtStop.load() + threads);
    QDirIterator temporaries(host->savePath, {".norvale-*"}, QDir::Files | QDir::Hidden,
                             QDirIterator::Subdirectories);
    EXPECT_FALSE(temporaries.hasNext()) << temporaries.next().toStdString();
    ASSERT_LT(host->albums.size(), 12);
    for (const AlbumOutcome& a : host->albums) {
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
