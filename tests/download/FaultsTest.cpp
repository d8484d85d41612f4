// Servers that misbehave: every bad picture fails silently and writes nothing; the others arrive.
#include "download/DownloadPool.h"

#include "DownloadFixture.h"
#include "DownloadPictureList.h"
#include "TestServers.h"
#include "net/HttpFetch.h"

#include <QDir>
#include <QFile>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void Serve(RawConnection& c) {
    const std::string& h = c.head();
    auto is = [&](const char* path) { return h.find(std::string("GET ") + path + " ") == 0; };
    // One answer per connection: the client must not try to reuse it.
    const std::string ok = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: image/jpeg\r\n";
    if (is("/good.jpg")) {
        c.send(ok + "Content-Length: 5000\r\n\r\n" + std::string(5000, 'g'));
    } else if (is("/reset.jpg")) {
        c.send(ok + "Content-Length: 100000\r\n\r\n" + std::string(30000, 'r'));
        linger l{1, 0}; // close with a reset, not a clean end
        ::setsockopt(c.fd(), SOL_SOCKET, SO_LINGER, &l, sizeof l);
    } else if (is("/stall.jpg")) {
        c.send(ok + "Content-Length: 100000\r\n\r\n" + std::string(1000, 's'));
        c.pause(60000);
    } else if (is("/longer.jpg")) {
        c.send(ok + "Content-Length: 9000\r\n\r\n" + std::string(4000, 'l'));
    } else if (is("/huge.jpg")) {
        c.send(ok + "Content-Length: 5368709120\r\n\r\n" + std::string(1 << 20, 'h'));
    } else if (is("/loop.jpg")) {
        c.send("HTTP/1.1 302 Found\r\nConnection: close\r\nLocation: /loop.jpg\r\nContent-Length: 0\r\n\r\n");
    } else if (is("/429.jpg") || is("/503.jpg")) {
        const std::string code = is("/429.jpg") ? "429 Too Many Requests" : "503 Service Unavailable";
        c.send("HTTP/1.1 " + code + "\r\nConnection: close\r\nContent-Length: 3000\r\n\r\n" +
               std::string(3000, 'e'));
    }
}

class Faults : public DownloadFixture {};

TEST_F(Faults, EachBadPictureFailsAloneAndWritesNothing) {
    startSite();
    RawServer bad(Serve);
    const QString folder = dataDir.path() + "/faults/";
    QDir().mkpath(folder);
    const QString base = QString::fromStdString(bad.base());
    const QStringList paths = {"/good.jpg", "/reset.jpg", "/stall.jpg", "/longer.jpg", "/huge.jpg",
                               "/loop.jpg", "/429.jpg",   "/503.jpg",   "/good.jpg"};
    PicList& p = downloadJob->picList;
    p = PicList{};
    p.albumFolder = folder;
    p.addresses << QString("http://127.0.0.1:%1/refused.jpg").arg(ClosedLoopbackPort());
    p.fileNames << "refused.jpg";
    for (qsizetype i = 0; i < paths.size(); ++i) {
        p.addresses << base + paths[i];
        p.fileNames << QString("%1-%2").arg(i).arg(paths[i].mid(1));
    }
    for (int i = 0; i < p.addresses.size(); ++i)
        p.headerLines << "Referer: http://x/";
    downloadJob->poolCopies = {0, 0, 4, 1}; // one second without data fails a picture
    state->stopDownFlag = 0;
    DownloadPictureList(*downloadJob);

    EXPECT_EQ(downloadJob->doneCount.load(), uint32_t(p.addresses.size()));
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files, (QStringList{"0-good.jpg", "8-good.jpg"}));
    QFile good(folder + "8-good.jpg");
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    EXPECT_EQ(good.readAll(), QByteArray(5000, 'g'));
}

TEST_F(Faults, AnAnnouncedBodyAboveTheMaximumIsRefusedBeforeItIsRead) {
    startSite();
    RawServer bad(Serve);
    const QString folder = dataDir.path() + "/limit/";
    QDir().mkpath(folder);
    PicList& p = downloadJob->picList;
    p = PicList{};
    p.albumFolder = folder;
    p.addresses << QString::fromStdString(bad.base()) + "/huge.jpg";
    p.fileNames << "huge.jpg";
    downloadJob->poolCopies = {0, 1024, 1, 30};
    state->stopDownFlag = 0;
    const int64_t before = NetBytesReceived();
    DownloadPictureList(*downloadJob);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_LT(NetBytesReceived() - before, 1 << 20); // the megabyte the server pushed was not taken
}

} // namespace
