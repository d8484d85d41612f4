/*
 * Downloads pictures from loopback servers through FetchUrl with a target path and checks what is
 * left on disk. The fixture gives each test its own temporary folder, fetch() runs one download
 * into it, and entries() then shows whether anything but the finished picture remains. The rule
 * under test is that the target name only ever holds a complete file: a failed try leaves the
 * folder as it was.
 */
#include "net/HttpFetch.h"

#include "TestServers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A file that can't be opened reads as empty, so a missing file and an empty one look the same
// here; entries() tells them apart.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FileDownload : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString target() const { return dir.path() + "/picture.jpg"; }
    // Hidden entries are listed too, so a leftover temporary file shows up even if its name starts
    // with a dot.
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Only the two size limits are taken from tweak; its address, path and timeout are ignored,
    // which is why a caller can leave them blank.
    bool fetch(const std::string& url, FetchRequest* tweak = nullptr) {
        FetchRequest req(QString::fromStdString(url), target(), 3000);
        req.retryPauseSec = 0;
        if (tweak) {
            req.minSizeKb = tweak->minSizeKb;
            req.maxSizeKb = tweak->maxSizeKb;
        }
        FetchResult resp;
        const bool ok = (resp = FetchUrl(req, FETCH_MEASURE_INFLATED)).ok();
        EXPECT_TRUE(resp.body.isEmpty()); // the body went to the file, not to memory
        lastLength = resp.bytes;
        return ok;
    }
    int64_t lastLength = 0;
};

TEST_F(FileDownload, WritesTheBodyAsReceivedAndLeavesNoTemporaryFile) {
    std::string picture;
    for (int i = 0; i < 300000; ++i)
        picture.push_back(char(i * 31 + 7));
    const std::string gz = Gzip("compressed picture bytes");
    HttpTestServer s;
    s.server.Get("/p.jpg", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(picture, "image/jpeg");
    });
    s.server.Get("/gz.jpg", [&](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Encoding", "gzip");
        res.set_content(gz, "image/jpeg");
    });
    s.start();
    ASSERT_TRUE(fetch(s.base() + "/p.jpg"));
    EXPECT_EQ(ReadAll(target()).toStdString(), picture);
    EXPECT_EQ(lastLength, int64_t(picture.size()));
    EXPECT_EQ(entries(), QStringList{"picture.jpg"});
    EXPECT_TRUE(QFile::permissions(target()) & QFile::ReadOther); // an ordinary file, not a private temp

    // The target already exists from the first download and is replaced. The gzip bytes are stored
    // as sent, without inflating them.
    ASSERT_TRUE(fetch(s.base() + "/gz.jpg"));
    EXPECT_EQ(ReadAll(target()).toStdString(), gz);
}

TEST_F(FileDownload, FailuresLeaveNoFileAndKeepAnOldOne) {
    HttpTestServer s;
    // Unlike a page, a download to a file fails on an error status without failStatusFrom being
    // set.
    s.server.Get("/404.jpg", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content(std::string(2000, 'e'), "text/html");
    });
    s.server.Get("/big.jpg", [](const httplib::Request&, httplib::Response& res) {
        // Ten chunks of 500 bytes with no announced length: the 1024 byte maximum can only be
        // noticed while data arrives, during the third chunk.
        res.set_chunked_content_provider("image/jpeg", [](size_t offset, httplib::DataSink& sink) {
            if (offset >= 5000) {
                sink.done();
                return true;
            }
            const std::string chunk(500, 'b');
            sink.write(chunk.data(), chunk.size());
            return true;
        });
    });
    s.server.Get("/small.jpg", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(500, 's'), "image/jpeg");
    });
    s.start();
    // Half of the announced 10000 bytes are sent before the handler returns, so the body ends
    // early.
    RawServer dropper([](RawConnection& c) {
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n" + std::string(5000, 'd'));
    });

    EXPECT_FALSE(fetch(s.base() + "/404.jpg")); // an error page is no picture
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(fetch(dropper.base() + "/cut.jpg"));
    EXPECT_TRUE(entries().isEmpty());
    FetchRequest limits("", "", 0);
    limits.maxSizeKb = 1;
    EXPECT_FALSE(fetch(s.base() + "/big.jpg", &limits)); // chunked: grows past the maximum
    EXPECT_TRUE(entries().isEmpty());
    // Zero switches the maximum off, leaving only the minimum, which 500 bytes don't reach.
    limits.maxSizeKb = 0;
    limits.minSizeKb = 1;
    EXPECT_FALSE(fetch(s.base() + "/small.jpg", &limits));
    EXPECT_TRUE(entries().isEmpty());

    QFile old(target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();
    EXPECT_FALSE(fetch(dropper.base() + "/cut.jpg"));
    EXPECT_EQ(ReadAll(target()), "old picture");
    EXPECT_EQ(entries(), QStringList{"picture.jpg"});
}

TEST_F(FileDownload, AFolderThatCannotBeWrittenFailsTheTry) {
    HttpTestServer s;
    s.server.Get("/p.jpg", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("picture", "image/jpeg");
    });
    s.start();
    FetchRequest req(QString::fromStdString(s.base() + "/p.jpg"), dir.path() + "/missing/folder/p.jpg", 3000);
    req.retryPauseSec = 0;
    FetchResult resp;
    EXPECT_FALSE((resp = FetchUrl(req, FETCH_MEASURE_INFLATED)).ok());
    // The missing folders are not created on the way either.
    EXPECT_TRUE(entries().isEmpty());
}

} // namespace
