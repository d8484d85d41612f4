// norvale-cli over TLS with HTTP/2, as the live site is reached: the demo site's store behind nginx
// (tools/tls-front), whose certificate an authority of the front's own signed, trusted only when given.
#include "CliFixture.h"
#include "FreezingRelay.h"
#include "TlsFront.h"

#include <QDirIterator>
#include <QMap>
#include <QSet>
#include <QThread>
#include <QUrl>

#include <memory>

namespace {

class Https : public Cli {
protected:
    std::unique_ptr<TlsFront> front;
    QString address;

    void configure(DemoOptions& o) override {
        o.layout = DemoLayout::Store;
        o.albums = 2;
        o.photos = 3;
        o.lockedAlbum = -1;
    }
    void SetUp() override {
        Cli::SetUp();
        front = std::make_unique<TlsFront>(QUrl(QString::fromStdString(site->base())).port());
        ASSERT_TRUE(front->started()) << front->error().toStdString();
        // Every host is reached on the front's port, and the site's pages name it.
        site->setPublicPort(front->port());
        environment.setMainHost(QByteArray::fromStdString(site->hostPort()));
        environment.setAltHost(QByteArray::fromStdString(site->altHost()));
        extraEnv["NORVALE_SITE_VIDEO_HOST"] = QString::fromStdString(site->videoHost());
        extraEnv["NORVALE_CA_BUNDLE"] = QString(); // no authority but the ones a test gives
        address = QStringLiteral("https://demo.x.localhost:%1/albums").arg(front->port());
    }
    void TearDown() override {
        front.reset();
        Cli::TearDown();
    }
};

// Every picture arrives, and every request reached the site through the front over HTTP/2.
TEST_F(Https, AStoreIsDownloadedOverHttp2) {
    int pictures = 0;
    for (const DemoAlbum& a : site->albums())
        for (const DemoPhoto& p : a.photos)
            pictures += p.video ? 0 : 1;
    const QString save = data.path() + "/p";
    const CliRun run = cli({"download", address, "--save", save, "--cacert", front->ca()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(site->stats().pictures.load(), pictures);
    EXPECT_EQ(site->stats().refused.load(), 0);
    int saved = 0;
    for (QDirIterator it(save, {"*.jpg", "*.png"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();
         it.next())
        ++saved;
    EXPECT_EQ(saved, pictures);

    const int requests = site->stats().requests.load();
    const QStringList lines = front->logLines(requests);
    EXPECT_EQ(lines.size(), requests);
    int pages = 0, photos = 0;
    QMap<QString, QSet<QString>> connections; // of each host
    for (const QString& line : lines) {
        // connection, requests on it, reused, protocol, status, host, path
        const QStringList f = line.split(u' ');
        ASSERT_GE(f.size(), 7) << line.toStdString();
        EXPECT_EQ(f[3], "HTTP/2.0") << line.toStdString();
        connections[f[5]].insert(f[0]);
        pages += f[5].endsWith(".x.localhost") ? 1 : 0;
        photos += f[5] == "photo.localhost" && f[6] != "/" ? 1 : 0; // not the early connection's HEAD
    }
    EXPECT_GE(pages, 1 + int(site->albums().size())); // the list and each album's page
    EXPECT_EQ(photos, pictures);
    // Pages and pictures of all threads are streams of one connection per host.
    for (auto it = connections.cbegin(); it != connections.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString();
}

// The front's certificate is refused unless its authority is given, by option or environment; a refusal
// names the certificate, and nothing reaches the site.
TEST_F(Https, TheCertificateIsTrustedOnlyWithItsAuthority) {
    const struct {
        QStringList args;
        bool bundle; // the authority in NORVALE_CA_BUNDLE
        int status;
    } cases[] = {
        {{"download", address, "--save", data.path() + "/p"}, false, 1},
        {{"list", address, "--cacert", front->ca()}, false, 0},
        {{"list", address}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString() + (c.bundle ? " (NORVALE_CA_BUNDLE)" : ""));
        extraEnv["NORVALE_CA_BUNDLE"] = c.bundle ? front->ca() : QString();
        const int requests = site->stats().requests.load();
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        if (c.status == 0) {
            EXPECT_TRUE(run.out.contains(site->albums().front().name)) << run.out.toStdString();
            // A listing alone opens no connection to the picture host.
            for (const QString& line : front->logLines(site->stats().requests.load()))
                EXPECT_FALSE(line.contains(" photo.localhost ")) << line.toStdString();
            continue;
        }
        EXPECT_TRUE(run.err.contains("certificate") && run.err.contains("--cacert")) << run.err.toStdString();
        EXPECT_EQ(site->stats().requests.load(), requests);
    }
}

class HttpsStall : public Https {
protected:
    void configure(DemoOptions& o) override {
        Https::configure(o);
        o.albums = 2;
        o.photos = 12;
        o.latencyMs = 60;
    }
};

// Over HTTP/2 the picture host's one connection stops passing data and stays open (a relay between Norvale
// and the front freezes it): one time-out later the transfers on it are asked again on a new connection, and
// every picture arrives; none is lost to the dead connection.
TEST_F(HttpsStall, AConnectionThatStopsAnsweringCostsOneTimeOut) {
    FreezingRelay relay(front->port());
    site->setPublicPort(relay.port());
    environment.setMainHost(QByteArray::fromStdString(site->hostPort()));
    environment.setAltHost(QByteArray::fromStdString(site->altHost()));
    extraEnv["NORVALE_SITE_VIDEO_HOST"] = QString::fromStdString(site->videoHost());
    ASSERT_EQ(cli({"settings", "set", "timeout", "10"}).status, 0);
    ASSERT_EQ(cli({"settings", "set", "threads", "4"}).status, 0);
    int pictures = 0;
    for (const DemoAlbum& a : site->albums())
        for (const DemoPhoto& p : a.photos)
            pictures += p.video ? 0 : 1;

    QProcess p;
    QProcessEnvironment e = env(site->hostPort());
    e.insert("QT_LOGGING_RULES", "norvale.net.debug=true");
    p.setProcessEnvironment(e);
    p.start(NORVALE_CLI_PATH, {"--data-dir", data.path(), "download",
                               QStringLiteral("https://demo.x.localhost:%1/albums").arg(relay.port()),
                               "--save", data.path() + "/p", "--cacert", front->ca(), "--verbose"});
    ASSERT_TRUE(p.waitForStarted());
    for (int i = 0; i < 3000 && site->stats().pictures.load() < 3; ++i)
        QThread::msleep(5);
    ASSERT_GE(site->stats().pictures.load(), 3);
    const int before = relay.connections();
    relay.freeze();
    const bool finished = p.waitForFinished(60000);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    ASSERT_TRUE(finished) << err.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    EXPECT_GT(relay.connections(), before); // the new connection
    int saved = 0;
    for (QDirIterator it(data.path() + "/p", {"*.jpg", "*.png"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++saved;
    EXPECT_EQ(saved, pictures) << err.toStdString();
}

} // namespace
