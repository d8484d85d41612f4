// Covers fetched off the GUI thread: a cover that trickles or never ends cannot hold the fetcher's threads.
#include "ui/CoverFetcher.h"

#include "TestServers.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

namespace {

// Covers that trickle a byte now and then take every thread; a new listing (the drop) frees them at once, and
// the next cover arrives.
TEST(CoverFetcher, ANewListingEndsTheCoversInFlight) {
    RawServer trickle([](RawConnection& c) {
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n\xff");
        while (c.pause(2000) && c.send("x")) {
        }
    });
    HttpTestServer good;
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    good.server.Get("/cover.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(png.toStdString(), "image/png");
    });
    good.start();

    QTemporaryDir cache;
    CoverFetcher fetcher(cache.path(), 4);
    QList<std::pair<int, bool>> ready;
    QObject::connect(&fetcher, &CoverFetcher::ready, [&](int, int album, const QImage& image) {
        ready.append({album, !image.isNull()});
    });
    for (int i = 0; i < 4; ++i)
        fetcher.request(1, i, QString::fromStdString(trickle.base()) + QString("/c%1.jpg").arg(i));
    ASSERT_TRUE(QTest::qWaitFor([&] { return trickle.connections() == 4; }, 10000));
    fetcher.dropQueued();
    fetcher.request(2, 9, QString::fromStdString(good.base()) + "/cover.png");
    // Held by the trickles, the new cover would wait for ever.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.contains({9, true}); }, 20000));
}

// A cover whose body never ends is refused at the size limit, and leaves no file in the cache.
TEST(CoverFetcher, AnEndlessCoverIsRefusedAndLeavesNoFile) {
    HttpTestServer endless;
    const std::string chunk(1 << 20, 'x');
    endless.server.Get("/endless.jpg", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("image/jpeg", [&](size_t, httplib::DataSink& sink) {
            return sink.write(chunk.data(), chunk.size());
        });
    });
    endless.start();
    QTemporaryDir cache;
    CoverFetcher fetcher(cache.path(), 1);
    std::atomic<int> answers{0};
    bool gotPicture = true;
    QObject::connect(&fetcher, &CoverFetcher::ready, [&](int, int, const QImage& image) {
        gotPicture = !image.isNull();
        ++answers;
    });
    fetcher.request(1, 0, QString::fromStdString(endless.base()) + "/endless.jpg");
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.load() == 1; }, 60000));
    EXPECT_FALSE(gotPicture);
    EXPECT_TRUE(QDir(cache.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
