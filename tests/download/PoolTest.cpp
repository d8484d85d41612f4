#include "base/Utf16.h"
#include "download/DownloadPool.h"

#include "DownloadFixture.h"
#include "DownloadPictureList.h"
#include "TestServers.h"
#include "core/AlbumList.h"

#include <QDir>
#include <QFile>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class Pool : public DownloadFixture {
protected:
    QString folder;
    // Fills the picture list with the big pictures of album 0, photos [0, count).
    void fill(int count, bool headers = true) {
        folder = dataDir.path() + "/pool/";
        QDir().mkpath(folder);
        PicList& p = downloadJob->picList;
        p = PicList{};
        downloadJob->setAlbumFolder(folder);
        for (int j = 0; j < count; ++j) {
            p.addresses << pictureUrl(j);
            p.fileNames << QString("%1.jpg").arg(j);
            if (headers) p.headerLines << "Referer: http://demo/";
        }
    }
    QString pictureUrl(int j) const {
        return QString::fromStdString(site->base()) + QString("/pic/demo/3000/%1/big.jpg").arg(3000000 + j);
    }
    void run(uint16_t threads) {
        downloadJob->poolCopies = {0, 0, threads, 30};
        state->stopDownFlag = 0;
        DownloadPictureList(*downloadJob);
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
    EXPECT_EQ(downloadJob->doneCount.load(), 12u);
    EXPECT_EQ(host->details.last(), U(u"已下载12/12......"));
    ASSERT_EQ(host->pools.size(), 1);
    EXPECT_EQ(host->pools[0].second, 12);
    EXPECT_EQ(state->poolRunning.load(), 0);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 12);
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
    EXPECT_EQ(host->details.last(), U(u"已下载3/3......"));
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
    downloadJob->picList.addresses[0] =
        dead + "\r\n" + pictureUrl(0);        // primary refused: the fallback delivers
    downloadJob->picList.addresses[1] = dead; // no fallback: nothing
    downloadJob->picList.addresses[2] = pictureUrl(2) + "\r\n" + dead; // primary delivers: no second request
    run(3);
    EXPECT_TRUE(QFile::exists(folder + "0.jpg"));
    EXPECT_FALSE(QFile::exists(folder + "1.jpg"));
    EXPECT_TRUE(QFile::exists(folder + "2.jpg"));
    EXPECT_EQ(site->stats().pictures.load(), 2);
    EXPECT_EQ(downloadJob->doneCount.load(), 3u);
}

TEST_F(Pool, AnEmptyListStartsNoPool) {
    startSite();
    fill(0);
    run(4);
    EXPECT_TRUE(host->pools.isEmpty());
    EXPECT_EQ(state->poolRunning.load(), 0);
}

} // namespace
