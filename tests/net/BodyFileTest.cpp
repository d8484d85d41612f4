// A body that goes to a file: the file is made, named and dropped by the thread that asked for it, never by
// the transfer loop's (a file made there holds up every transfer); nobody sees a partial file under its name;
// whatever ends a transfer early leaves nothing. Alike with nameless files and with hidden temporaries.
#include "base/PendingFile.h"
#include "net/HttpFetch.h"

#include "TestServers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const std::string kPicture = "\xFF\xD8\xFF\xE0" + std::string(100000, 'p');

struct Case {
    const char* path;
    bool arrives;
    bool oldFileThere; // a file of an earlier run at the picture's name: replaced when whole, kept otherwise
};

class BodyFile : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        AllowNamelessFiles(GetParam());
        ObservePendingFiles([this](const char* step) {
            std::lock_guard guard(lock);
            steps.push_back({step, std::this_thread::get_id()});
        });
    }
    void TearDown() override {
        ObservePendingFiles({});
        AllowNamelessFiles(true);
    }
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString target() const { return dir.path() + "/picture.jpg"; }

    struct Step {
        std::string name;
        std::thread::id thread;
    };
    QTemporaryDir dir;
    std::mutex lock;
    std::vector<Step> steps;
};

TEST_P(BodyFile, IsMadeAndEndedByTheAskingThreadAndNeverSeenHalfWritten) {
    std::atomic<bool> halfSent{false}, goOn{false};
    std::atomic<uint8_t> stop{0};
    // Every answer sends half its body, waits until the test has looked at the folder, then ends its way.
    RawServer server([&](RawConnection& c) {
        const std::string& head = c.head();
        const bool errorPage = head.find("GET /404") == 0;
        const std::string type = head.find("GET /page") == 0 ? "text/html" : "image/jpeg";
        c.send(std::string(errorPage ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
               "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(kPicture.size()) +
               "\r\nConnection: close\r\n\r\n" + kPicture.substr(0, kPicture.size() / 2));
        if (head.find("GET /stopped") == 0) stop = 1;
        halfSent = true;
        while (!goOn && c.pause(5)) {
        }
        if (head.find("GET /cut") == 0) return;     // closed short of its length
        if (head.find("GET /stopped") == 0) return; // the client ended it before
        c.send(kPicture.substr(kPicture.size() / 2));
    });
    const Case cases[] = {
        {"/whole.jpg", true, false},   {"/whole.jpg", true, true}, {"/404.jpg", false, false},
        {"/cut.jpg", false, false},    {"/cut.jpg", false, true},  {"/page.jpg", false, false},
        {"/stopped.jpg", false, true}, {"/big.jpg", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        QFile::remove(target());
        if (c.oldFileThere) {
            QFile old(target());
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old picture");
        }
        steps.clear();
        halfSent = false;
        goOn = false;
        stop = 0;
        FetchRequest req(QString::fromStdString(server.base() + c.path), target(), 5000);
        req.retryPauseSec = 0;
        req.abortFlag = &stop;
        if (std::string(c.path) == "/big.jpg") req.maxSizeKb = 60;
        req.checkBody = [](const QByteArray&, const QString& type) {
            return type.startsWith(QLatin1String("text/")) ? QStringLiteral("not a picture") : QString();
        };
        bool ok = false;
        std::thread::id asker;
        std::thread worker([&] {
            asker = std::this_thread::get_id();
            FetchResult resp;
            ok = (resp = FetchUrlOnce(req)).ok();
        });
        for (int i = 0; i < 500 && !halfSent; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(halfSent);
        // Half the body is in: nothing new shows under the picture's name, at most a hidden temporary.
        QStringList midway = entries();
        midway.removeAll(QStringLiteral("picture.jpg"));
        if (GetParam()) {
            EXPECT_TRUE(midway.isEmpty()) << midway.join(u',').toStdString();
        } else if (!midway.isEmpty()) {
            EXPECT_EQ(midway.size(), 1);
            EXPECT_TRUE(midway[0].startsWith(QLatin1String(".norvale-part-")));
        }
        EXPECT_EQ(QFile::exists(target()), c.oldFileThere);
        const bool stopped = std::string(c.path) == "/stopped.jpg";
        if (stopped) worker.join(); // the stop ends it, not the server
        goOn = true;
        if (!stopped) worker.join();

        EXPECT_EQ(ok, c.arrives);
        if (c.arrives) {
            EXPECT_EQ(entries(), QStringList{"picture.jpg"});
            QFile f(target());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll().toStdString(), kPicture);
            EXPECT_TRUE(f.permissions() & QFile::ReadOther); // an ordinary file, not a private temporary
        } else if (c.oldFileThere) {
            EXPECT_EQ(entries(), QStringList{"picture.jpg"});
            QFile f(target());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "old picture");
        } else {
            EXPECT_TRUE(entries().isEmpty()) << entries().join(u',').toStdString();
        }
        std::lock_guard guard(lock);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front().name, "open");
        EXPECT_EQ(steps.back().name, c.arrives ? "keep" : "discard");
        for (const Step& s : steps)
            EXPECT_EQ(s.thread, asker) << s.name << " not on the asking thread";
    }
}

INSTANTIATE_TEST_SUITE_P(NamelessAndNamed, BodyFile, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Nameless" : "HiddenTemporary"; });

} // namespace
