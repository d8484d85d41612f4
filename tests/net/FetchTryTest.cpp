// A try no thread waits for: the thread that asks makes the picture's file and gives it its name; the loop
// only says, on its own thread, that the try ended.
#include "net/FetchTry.h"
#include "base/PendingFile.h"

#include "TestServers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kPicture = "\xFF\xD8\xFF\xE0 a picture's bytes";

TEST(FetchTry, TheFileIsTheAskersAndTheEndIsToldOnTheLoop) {
    HttpTestServer server;
    server.server.Get("/p.jpg", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kPicture, "image/jpeg");
    });
    server.start();
    std::mutex lock;
    std::vector<std::thread::id> fileSteps;
    ObservePendingFiles([&](const char*) {
        std::lock_guard guard(lock);
        fileSteps.push_back(std::this_thread::get_id());
    });
    QTemporaryDir dir;
    FetchRequest req(QString::fromStdString(server.base() + "/p.jpg"), dir.path() + "/p.jpg", 5000);
    FetchTry attempt(req);
    std::promise<std::thread::id> endedOn;
    ASSERT_TRUE(attempt.start([&endedOn] { endedOn.set_value(std::this_thread::get_id()); }));
    const std::thread::id loopThread = endedOn.get_future().get();
    EXPECT_FALSE(QFile::exists(dir.path() + "/p.jpg")); // not named before the asker finishes it
    const FetchResult got = attempt.finish();
    ObservePendingFiles({});

    EXPECT_TRUE(got.ok()) << got.error.toStdString();
    EXPECT_NE(loopThread, std::this_thread::get_id());
    EXPECT_EQ(got.bytes, int64_t(kPicture.size()));
    EXPECT_EQ(got.head.toStdString(), kPicture); // what the record keeps of it, without reading the file
    QFile f(dir.path() + "/p.jpg");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), kPicture);
    ASSERT_EQ(fileSteps.size(), 2u); // made, then named
    for (const std::thread::id& id : fileSteps)
        EXPECT_EQ(id, std::this_thread::get_id());
}

// A try whose file cannot be made never reaches the loop: start says so and finish says why, at once.
TEST(FetchTry, ATryThatCannotStartSaysWhyAtOnce) {
    QTemporaryDir dir;
    FetchRequest req(QStringLiteral("http://127.0.0.1:9/p.jpg"), dir.path() + "/missing/p.jpg", 5000);
    FetchTry attempt(req);
    bool ended = false;
    EXPECT_FALSE(attempt.start([&ended] { ended = true; }));
    const FetchResult got = attempt.finish();
    EXPECT_FALSE(got.ok());
    EXPECT_TRUE(got.error.startsWith(QLatin1String("cannot create a file"))) << got.error.toStdString();
    EXPECT_FALSE(ended);
}

} // namespace
