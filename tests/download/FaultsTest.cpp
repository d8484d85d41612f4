// Servers that misbehave: every bad picture fails silently and writes nothing; the others arrive.
#include "download/DownloadPool.h"

#include "DownloadPictureList.h"
#include "SiteFixture.h"
#include "TestServers.h"
#include "net/HttpFetch.h"

#include <QDir>
#include <QFile>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A body that starts as a JPEG does.
std::string Jpeg(size_t size, char fill) {
    // The three marker bytes count towards size: 5000 gives 3 + 4997, matching an announced
    // Content-Length of 5000. size must be at least 3, as the unsigned subtraction would wrap
    // below that.
    return "\xFF\xD8\xFF" + std::string(size - 3, fill);
}

// Chooses the misbehaviour by the requested path alone, so one server plays every part. A path
// without a branch gets no bytes.
void Serve(RawConnection& c) {
    const std::string& h = c.head();
    // Matches from position 0 up to the space after the path, so "GET /good.jpg HTTP/1.1" fits and
    // a longer path that begins the same does not.
    auto is = [&](const char* path) { return h.find(std::string("GET ") + path + " ") == 0; };
    // One answer per connection: the client must not try to reuse it.
    const std::string ok = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: image/jpeg\r\n";
    if (is("/good.jpg")) {
        c.send(ok + "Content-Length: 5000\r\n\r\n" + Jpeg(5000, 'g'));
    } else if (is("/html.jpg")) { // a site's "Access denied" page, answered 200 for a picture
        const std::string page = "<html><body>Access denied</body></html>";
        c.send("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/html; charset=utf-8\r\n"
               "Content-Length: " +
               std::to_string(page.size()) + "\r\n\r\n" + page);
    } else if (is("/empty.jpg")) {
        c.send(ok + "Content-Length: 0\r\n\r\n");
    } else if (is("/reset.jpg")) {
        c.send(ok + "Content-Length: 100000\r\n\r\n" + Jpeg(30000, 'r'));
        linger l{1, 0}; // close with a reset, not a clean end
        ::setsockopt(c.fd(), SOL_SOCKET, SO_LINGER, &l, sizeof l);
    } else if (is("/stall.jpg")) {
        // The connection stays open but silent after 1000 of 100000 bytes, and the pause far
        // outlasts the test's one second timeout, so the client has to give up by itself.
        c.send(ok + "Content-Length: 100000\r\n\r\n" + Jpeg(1000, 's'));
        c.pause(60000);
    } else if (is("/longer.jpg")) {
        // 5000 of the 9000 announced bytes never come; what did come starts as a JPEG, so only the
        // count shows the picture is incomplete.
        c.send(ok + "Content-Length: 9000\r\n\r\n" + Jpeg(4000, 'l'));
    } else if (is("/huge.jpg")) {
        // 5368709120 is 5 * 2^30, more than 32 bits hold: cut to 32 bits it would read as 1 GiB.
        // Only 1 MiB is really sent.
        c.send(ok + "Content-Length: 5368709120\r\n\r\n" + std::string(1 << 20, 'h'));
    } else if (is("/loop.jpg")) {
        c.send("HTTP/1.1 302 Found\r\nConnection: close\r\nLocation: /loop.jpg\r\nContent-Length: 0\r\n\r\n");
    } else if (is("/429.jpg") || is("/503.jpg")) {
        const std::string code = is("/429.jpg") ? "429 Too Many Requests" : "503 Service Unavailable";
        c.send("HTTP/1.1 " + code + "\r\nConnection: close\r\nContent-Length: 3000\r\n\r\n" +
               std::string(3000, 'e'));
    }
}

class Faults : public SiteFixture {
protected:
    AlbumPictures pictures;
    void add(const QString& address, const QString& fileName) {
        Picture p;
        p.address = address;
        p.fileName = fileName;
        p.headers = "Referer: http://x/";
        pictures.pictures.push_back(p);
    }
};

TEST_F(Faults, EachBadPictureFailsAloneAndWritesNothing) {
    startSite();
    RawServer bad(Serve);
    const QString folder = dataDir.path() + "/faults/";
    QDir().mkpath(folder);
    const QString base = QString::fromStdString(bad.base());
    const QStringList paths = {"/good.jpg", "/reset.jpg", "/stall.jpg", "/longer.jpg",
                               "/huge.jpg", "/loop.jpg",  "/429.jpg",   "/503.jpg",
                               "/html.jpg", "/empty.jpg", "/good.jpg"};
    pictures.folder = folder;
    // Nothing listens on this port, so the connection itself fails. This picture stands outside
    // paths and takes no number from it.
    add(QString("http://127.0.0.1:%1/refused.jpg").arg(ClosedLoopbackPort()), "refused.jpg");
    // The index in front keeps the two good.jpg entries apart, as 0-good.jpg and 10-good.jpg.
    for (qsizetype i = 0; i < paths.size(); ++i)
        add(base + paths[i], QString("%1-%2").arg(i).arg(paths[i].mid(1)));
    DownloadOptions options;
    options.limits.threads = 4;
    options.limits.timeoutSec = 1; // one second without data fails a picture
    const PoolRun run = DownloadPictureList(pictures, options, *events, *events);

    // done counts failed pictures too: the refused one and the eleven paths make 12, though two
    // arrive.
    EXPECT_EQ(run.batch.done, int(pictures.pictures.size()));
    // Hidden files are listed as well, so a partial file left under a dot name would fail the
    // comparison.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files, (QStringList{"0-good.jpg", "10-good.jpg"}));
    QFile good(folder + "10-good.jpg");
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    EXPECT_EQ(good.readAll(), QByteArray::fromStdString(Jpeg(5000, 'g')));
    // A page or an empty answer sent for a picture is a failure that says what came, and leaves no file.
    EXPECT_TRUE(run.failures.filter("/html.jpg (not a picture: text/html)").size() == 1)
        << run.failures.join("\n").toStdString();
    EXPECT_TRUE(run.failures.filter("/empty.jpg (an empty answer)").size() == 1)
        << run.failures.join("\n").toStdString();
}

TEST_F(Faults, AnAnnouncedBodyAboveTheMaximumIsRefusedBeforeItIsRead) {
    startSite();
    RawServer bad(Serve);
    const QString folder = dataDir.path() + "/limit/";
    QDir().mkpath(folder);
    pictures.folder = folder;
    add(QString::fromStdString(bad.base()) + "/huge.jpg", "huge.jpg");
    pictures.pictures[0].headers.clear();
    DownloadOptions options;
    options.limits.threads = 1;
    options.limits.timeoutSec = 30;
    // The announced 5 GiB are 5242880 K against 1024 allowed, so the header alone is enough to
    // refuse the picture.
    options.limits.maxSizeK = 1024;
    // Only the difference is judged, since the counter may already hold bytes from before this
    // download.
    const int64_t before = NetBytesReceived();
    DownloadPictureList(pictures, options, *events, *events);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_LT(NetBytesReceived() - before, 1 << 20); // the megabyte the server pushed was not taken
}

} // namespace
