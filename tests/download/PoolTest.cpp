#include "download/DownloadPool.h"
#include "net/TransfersPerHost.h"

#include "DownloadPictureList.h"
#include "SiteFixture.h"
#include "TestServers.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class Pool : public SiteFixture {
protected:
    QString folder;
    AlbumPictures pictures;
    PoolRun pool;
    // The big pictures of album 0, photos [0, count).
    void fill(int count, bool headers = true) {
        folder = dataDir.path() + "/pool/";
        QDir().mkpath(folder);
        pictures = AlbumPictures{};
        pictures.folder = folder;
        for (int j = 0; j < count; ++j) {
            Picture p;
            p.address = pictureUrl(j);
            p.fileName = QString("%1.jpg").arg(j);
            if (headers) p.headers = "Referer: http://demo/";
            pictures.pictures.push_back(p);
        }
    }
    QString pictureUrl(int j) const {
        return QString::fromStdString(site->base()) + QString("/pic/demo/3000/%1/big.jpg").arg(3000000 + j);
    }
    void run(int threads) {
        DownloadOptions options;
        options.limits.threads = threads;
        options.limits.timeoutSec = 30;
        pool = DownloadPictureList(pictures, options, *events, *events);
    }
    // One album of the demo site with this many photos at this latency, its pictures in the list.
    void startAlbum(int photos, int latencyMs) {
        DemoOptions o;
        o.albums = 1;
        o.photos = photos;
        o.latencyMs = latencyMs;
        startSite(o);
        fill(photos);
    }
    int position(int j) const {
        const auto order = site->stats().order();
        const std::string path = "/pic/demo/3000/" + std::to_string(3000000 + j) + "/big.jpg";
        return int(std::find(order.begin(), order.end(), path) - order.begin());
    }
};

TEST_F(Pool, HandsOutInListOrderAtMostWAtATime) {
    DemoOptions o;
    o.albums = 1;
    o.photos = 12;
    o.latencyMs = 80;
    startSite(o);
    fill(12);
    run(4);
    EXPECT_EQ(site->stats().pictures.load(), 12);
    EXPECT_EQ(site->stats().maxPicturesInFlight.load(), 4);
    // Picture i cannot start before picture i - W has finished, so it arrives after it.
    for (int i = 4; i < 12; ++i)
        for (int j = 0; j <= i - 4; ++j)
            EXPECT_LT(position(j), position(i)) << j << " before " << i;
    EXPECT_EQ(pool.batch.done, 12);
    EXPECT_EQ(pool.batch.failed, 0);
    EXPECT_TRUE(pool.failures.isEmpty());
    ASSERT_FALSE(events->progressSteps.isEmpty());
    EXPECT_EQ(events->progressSteps.last().step, DownloadProgress::Step::PictureDone);
    EXPECT_EQ(events->progressSteps.last().albumDone, 12);
    EXPECT_EQ(events->progressSteps.last().albumPictures, 12);
    ASSERT_EQ(events->pools.size(), 1);
    EXPECT_EQ(events->pools[0].second, 12);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 12);
}

// A front end slow to take a count (a full terminal, a busy window) holds up no picture: the pool fetches on
// meanwhile, and the counts it is given never go back.
TEST_F(Pool, ASlowProgressSinkHoldsUpNoOtherWorker) {
    DemoOptions o;
    o.albums = 1;
    o.photos = 12;
    o.latencyMs = 20;
    startSite(o);
    fill(12);
    std::atomic<bool> first{true}, othersWentOn{false};
    events->onProgress = [&](const DownloadProgress& p) {
        if (p.step != DownloadProgress::Step::PictureDone || !first.exchange(false)) return;
        // Held until the other workers have fetched more than their first pictures (or given up on).
        for (int i = 0; i < 2000 && !othersWentOn; ++i) {
            othersWentOn = site->stats().pictures.load() >= 9;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    run(4);
    EXPECT_TRUE(othersWentOn) << "every picture waited for the report";
    EXPECT_EQ(pool.batch.done, 12);
    int last = 0;
    for (const DownloadProgress& p : events->progressSteps) {
        if (p.step != DownloadProgress::Step::PictureDone) continue;
        EXPECT_GT(p.albumDone, last);
        last = p.albumDone;
    }
    EXPECT_EQ(last, 12); // the last count is reported, however many came while the first was
}

int ThreadsNow() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// A picture in flight holds no thread: the pool's own few threads hand out and finish all of them.
TEST_F(Pool, PicturesInFlightHoldNoThreadEach) {
    startAlbum(24, 100);
    std::atomic<bool> sampling{true};
    std::atomic<int> most{0};
    std::thread sampler([&] {
        while (sampling) {
            most = std::max(most.load(), ThreadsNow());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int before = most.load();
    SetTransfersPerHost(12); // as a job with twelve threads sets it
    run(12);
    sampling = false;
    sampler.join();
    EXPECT_EQ(site->stats().maxPicturesInFlight.load(), 12); // the case meant: twelve at once
    EXPECT_EQ(pool.batch.done, 24);
    EXPECT_EQ(pool.batch.failed, 0);
    // The pool's thread, its reporter and the transfer loop (made at the process's first request).
    EXPECT_LE(most.load() - before, 3);
}

TEST_F(Pool, NoMoreWorkersThanPictures) {
    DemoOptions o;
    o.albums = 1;
    o.photos = 3;
    o.latencyMs = 50;
    startSite(o);
    fill(3);
    run(5);
    EXPECT_EQ(site->stats().pictures.load(), 3);
    EXPECT_LE(site->stats().maxPicturesInFlight.load(), 3);
    EXPECT_EQ(events->progressSteps.last().albumDone, 3);
    EXPECT_EQ(events->progressSteps.last().albumPictures, 3);
}

TEST_F(Pool, WithoutHeaderLinesNoRefererIsSent) {
    DemoOptions o;
    o.albums = 1;
    o.photos = 2;
    startSite(o);
    fill(2, false);
    run(2);
    EXPECT_EQ(site->stats().refused.load(), 2); // the site wants a Referer
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(Pool, TheFallbackAddressIsTriedWhenNothingArrived) {
    DemoOptions o;
    o.albums = 1;
    o.photos = 3;
    startSite(o);
    fill(3);
    const QString dead = QString("http://127.0.0.1:%1/p.jpg").arg(ClosedLoopbackPort());
    std::vector<Picture>& p = pictures.pictures;
    p[0].address = dead; // primary refused: the fallback delivers
    p[0].fallback = pictureUrl(0);
    p[1].address = dead;  // no fallback: nothing
    p[2].fallback = dead; // primary delivers: no second request
    run(3);
    EXPECT_TRUE(QFile::exists(folder + "0.jpg"));
    EXPECT_FALSE(QFile::exists(folder + "1.jpg"));
    EXPECT_TRUE(QFile::exists(folder + "2.jpg"));
    EXPECT_EQ(site->stats().pictures.load(), 2);
    EXPECT_EQ(pool.batch.done, 3);
    EXPECT_EQ(pool.batch.failed, 1);
    ASSERT_EQ(pool.failures.size(), 1);
    EXPECT_TRUE(pool.failures[0].startsWith(dead)) << pool.failures[0].toStdString();
}

TEST_F(Pool, AnEmptyListStartsNoPool) {
    startSite();
    fill(0);
    run(4);
    EXPECT_TRUE(events->pools.isEmpty());
}

} // namespace
