// norvale-cli as a user runs it: exit statuses, output, settings.
#include "CliFixture.h"
#include "TestServers.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <csignal>

namespace {

TEST_F(Cli, ListPrintsTheRowsAndExitsByResult) {
    const CliRun found = cli({"list", site->memberListAddress()});
    EXPECT_EQ(found.status, 0) << found.err.toStdString();
    const QStringList lines = found.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "0001\t" + site->albums()[0].name + "\t   3\t\t");
    EXPECT_EQ(lines[2], "0003\t" + site->albums()[2].name + "\t   3\tlocked album\t");
    EXPECT_TRUE(found.err.contains("Listing finished, 3 albums"));

    const CliRun none = cli({"list", QString::fromStdString(site->base()) + "/photos/nobody/albums/"});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_EQ(cli({"list"}).status, 2);
    EXPECT_EQ(cli({"frobnicate", "x"}).status, 2);
}

TEST_F(Cli, DownloadSelectsAlbumsAndReportsEarlyEnds) {
    const QString save = data.path() + "/pictures";
    const CliRun ok = cli({"download", site->memberListAddress(), "--save", save, "--albums", "2", "--no"});
    EXPECT_EQ(ok.status, 0) << ok.err.toStdString();
    EXPECT_EQ(QDir(save + "/demo").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{site->albums()[1].name});
    EXPECT_EQ(QDir(save + "/demo/" + site->albums()[1].name).entryList({"*.jpg"}, QDir::Files).size(), 3);
    EXPECT_EQ(site->stats().pictures.load(), 3);

    QFile blocker(data.path() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(cli({"download", site->memberListAddress(), "--save", data.path() + "/blocker/x"}).status, 1);
    EXPECT_EQ(
        cli({"download", QString::fromStdString(site->base()) + "/photos/nobody/albums/", "--save", save})
            .status,
        1);
    EXPECT_EQ(cli({"download", site->memberListAddress()}).status, 2); // no --save
    EXPECT_EQ(cli({"download", site->memberListAddress(), "--save", save, "--albums", "3-1"}).status, 2);
}

TEST_F(Cli, SettingsWithTheDialogChecks) {
    EXPECT_EQ(cli({"settings", "set", "threads", "16"}).status, 2);
    EXPECT_TRUE(cli({"settings", "set", "timeout", "9"}).err.contains("invalid value"));
    EXPECT_EQ(cli({"settings", "set", "threads", "65541"}).status, 0); // low 16 bits: 5
    EXPECT_EQ(cli({"settings", "set", "prefix", QString(50, 'p')}).status, 0);
    EXPECT_EQ(cli({"settings", "set", "name-mode", "address"}).status, 0);
    EXPECT_EQ(cli({"settings", "set", "skip-known", "on"}).status, 0);
    EXPECT_EQ(cli({"settings", "set", "yupoo-large", "off"}).status, 0);
    EXPECT_EQ(cli({"settings", "set", "colour", "red"}).status, 2);
    EXPECT_EQ(cli({"settings", "set", "folder-mode", "maybe"}).status, 2);
    const QString out = cli({"settings"}).out;
    EXPECT_TRUE(out.contains("threads\t5\n"));
    EXPECT_TRUE(out.contains("timeout\t30\n"));
    EXPECT_TRUE(out.contains("prefix\t" + QString(38, 'p') + "\n"));
    EXPECT_TRUE(out.contains("name-mode\taddress\n"));
    EXPECT_TRUE(out.contains("skip-known\ton\n"));
    EXPECT_TRUE(out.contains("yupoo-large\toff\n"));
    EXPECT_TRUE(out.contains("fix-order\ton\n")); // first-run default
}

TEST_F(Cli, HelpGoesToStandardOutput) {
    const CliRun help = cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("usage: norvale-cli")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("3 when some pictures failed"));
}

// Settings that were not written are not reported as kept.
TEST_F(Cli, SettingsThatCannotBeSavedAreReported) {
    QFile plain(data.path() + "/plain-file");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString dirAsSettings = data.path() + "/taken";
    ASSERT_TRUE(QDir().mkpath(dirAsSettings + "/soft.dat")); // a folder where the file goes
    for (const QString& dataDir : {data.path() + "/plain-file", dirAsSettings}) {
        const CliRun r = cli({"settings", "set", "threads", "7"}, dataDir);
        EXPECT_EQ(r.status, 1) << dataDir.toStdString();
        EXPECT_TRUE(r.err.contains("could not be saved")) << r.err.toStdString();
    }
}

// A site can put control characters into album names; none reaches the terminal or a folder name.
class CliHostileNames : public Cli {
    void shape(DemoSite& s) override {
        s.albums()[0].name = QString("red") + QChar(0x1b) + "[31m" + QChar(7) + "x";
    }
};

TEST_F(CliHostileNames, ControlCharactersNeverReachTheTerminal) {
    const CliRun r =
        cli({"download", site->memberListAddress(), "--save", data.path() + "/p", "--albums", "1"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QChar(0x1b)));
    EXPECT_FALSE(r.err.contains(QChar(0x1b)));
    EXPECT_TRUE(r.out.contains("\tred[31mx\t")) << r.out.toStdString();
    EXPECT_EQ(QDir(data.path() + "/p/demo").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"red[31mx"});
}

class CliFailingPictures : public Cli {
    void shape(DemoSite& s) override {
        s.albums()[0].photos[1].failing = true;
        s.albums()[1].photos[0].failing = true;
    }
};

// Pictures that failed make a distinct exit status and are listed; "skip pictures downloaded before" does not
// hide them from the next run.
TEST_F(CliFailingPictures, FailedPicturesHaveTheirOwnStatusAndAreFetchedNextTime) {
    ASSERT_EQ(cli({"settings", "set", "skip-known", "on"}).status, 0);
    const QString save = data.path() + "/p";
    const QStringList args{"download", site->memberListAddress(), "--save", save, "--albums", "1-2"};
    const CliRun first = cli(args + QStringList{"--verbose"});
    EXPECT_EQ(first.status, 3) << first.err.toStdString();
    EXPECT_TRUE(first.err.contains("2 pictures failed:")) << first.err.toStdString();
    EXPECT_TRUE(first.err.contains("HTTP 503"));
    EXPECT_EQ(first.err.count("/pic/demo/"), 2);

    site->setFaults(false);
    const CliRun second = cli(args);
    EXPECT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_FALSE(second.err.contains("failed"));
    for (int a = 0; a < 2; ++a)
        EXPECT_EQ(
            QDir(save + "/demo/" + site->albums()[size_t(a)].name).entryList({"*.jpg"}, QDir::Files).size(),
            3);
}

// One Ctrl-C or SIGTERM ends a listing whose page trickles in, however slowly.
TEST_F(Cli, OneSignalStopsATricklingListing) {
    RawServer trickle([](RawConnection& c) {
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n<html>");
        while (c.pause(2000) && c.send("x")) {
        }
    });
    for (const int signal : {SIGINT, SIGTERM}) {
        QProcess p;
        p.setProcessEnvironment(env("127.0.0.1:" + std::to_string(trickle.port())));
        const int before = trickle.connections(); // the first signal's run connected too
        p.start(NORVALE_CLI_PATH, {"--data-dir", data.path(), "list",
                                   QString::fromStdString(trickle.base()) + "/photos/slow/albums/"});
        ASSERT_TRUE(p.waitForStarted());
        for (int i = 0; i < 400 && trickle.connections() == before; ++i)
            QThread::msleep(50);
        ::kill(static_cast<pid_t>(p.processId()), signal); // the page is in transfer
        // Without the stop, the page (and its three further tries) would take many minutes.
        EXPECT_TRUE(p.waitForFinished(30000)) << signal;
        EXPECT_EQ(p.exitCode(), 1) << signal;
        if (p.state() != QProcess::NotRunning) p.kill(), p.waitForFinished();
    }
}

// A cookies.txt unlocks the protected album (album 3); a broken line is reported by number and skipped.
TEST_F(Cli, ACookieFileUnlocksAProtectedAlbum) {
    const QString save = data.path() + "/p";
    const QStringList args{"download", site->memberListAddress(), "--save", save, "--albums", "3", "--no"};
    const CliRun locked = cli(args);
    EXPECT_EQ(locked.status, 4); // a protected album was left out
    EXPECT_TRUE(QDir(save + "/demo/" + site->albums()[2].name).entryList({"*.jpg"}, QDir::Files).isEmpty());

    QFile file(data.path() + "/exported-cookies.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray id = site->albums()[2].id.toUtf8();
    file.write("# Netscape HTTP Cookie File\n"
               "127.0.0.1\tFALSE\t/\tFALSE\t0\talbum_" +
               id +
               "\tok\n"
               "#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tabc\n"
               "this line is broken\n");
    file.close();
    const CliRun unlocked = cli(QStringList{"--cookies", file.fileName()} + args);
    EXPECT_EQ(unlocked.status, 0) << unlocked.err.toStdString();
    EXPECT_TRUE(unlocked.err.contains("exported-cookies.txt:4: not a cookie line, skipped"))
        << unlocked.err.toStdString();
    EXPECT_TRUE(unlocked.err.contains("2 cookies imported"));
    EXPECT_EQ(QDir(save + "/demo/" + site->albums()[2].name).entryList({"*.jpg"}, QDir::Files).size(), 3);
    // Kept in the data folder's store for later runs, readable by the user only.
    QFile store(data.path() + "/cookies.txt");
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_TRUE(store.readAll().contains("album_" + id));
    EXPECT_EQ(store.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_EQ(cli({"--cookies", data.path() + "/missing.txt", "list", site->memberListAddress()}).status, 2);
}

class CliLoginOriginals : public Cli {
    void configure(DemoOptions& o) override { o.originalsNeedLogin = true; }
};

// Originals that only a logged-in member sees: the browser's session cookie, exported, unlocks them.
TEST_F(CliLoginOriginals, ASessionCookieFromAFileUnlocksTheOriginals) {
    ASSERT_EQ(cli({"settings", "set", "yupoo-large", "off"}).status, 0);
    const QString save = data.path() + "/p";
    const QStringList args{"download", site->memberListAddress(), "--save", save, "--albums", "1"};
    const CliRun before = cli(args);
    EXPECT_TRUE(before.err.contains("Log in to your Yupoo account")) << before.err.toStdString();
    EXPECT_TRUE(QDir(save + "/demo/" + site->albums()[0].name).entryList({"*.jpg"}, QDir::Files).isEmpty());

    QFile file(data.path() + "/session.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t0\tdemo_session\tmember-ok\n");
    file.close();
    const CliRun after = cli(QStringList{"--cookies", file.fileName()} + args);
    EXPECT_EQ(after.status, 0) << after.err.toStdString();
    EXPECT_EQ(QDir(save + "/demo/" + site->albums()[0].name).entryList({"*.jpg"}, QDir::Files).size(), 3);
}

class CliCutShort : public Cli {
protected:
    void configure(DemoOptions& o) override {
        o.albums = 5;
        o.albumsPerPage = 2;
        o.lockedAlbum = -1;
        o.failingListPage = 2;
    }
};

// A list page that stays broken after page 1: both commands use the albums found, say why the list is short,
// and exit with the status of their own for it.
TEST_F(CliCutShort, AListCutShortHasItsOwnStatus) {
    const CliRun listed = cli({"list", site->memberListAddress()});
    EXPECT_EQ(listed.status, 5) << listed.err.toStdString();
    EXPECT_EQ(listed.out.split('\n', Qt::SkipEmptyParts).size(), 2);
    EXPECT_TRUE(listed.err.contains(QString("Page 2 could not be read: ") +
                                    QString::fromStdString(site->hostPort()) + ": HTTP 500"))
        << listed.err.toStdString();

    const QString save = data.path() + "/pictures";
    const CliRun downloaded = cli({"download", site->memberListAddress(), "--save", save});
    EXPECT_EQ(downloaded.status, 5) << downloaded.err.toStdString();
    EXPECT_EQ(QDir(save + "/demo").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);

    // Nothing new among the albums found: still a list cut short, in the status and the JSON summary.
    const CliRun newOnly =
        cli({"download", site->memberListAddress(), "--save", save, "--new-only", "--json"});
    EXPECT_EQ(newOnly.status, 5) << newOnly.err.toStdString();
    EXPECT_TRUE(newOnly.err.contains("no new albums")) << newOnly.err.toStdString();
    const QStringList lines = newOnly.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << newOnly.out.toStdString();
    const QJsonObject summary = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_EQ(summary.value("type").toString(), "summary");
    EXPECT_EQ(summary.value("exit_status").toInt(), 5);
    EXPECT_EQ(summary.value("albums").toInt(), 0);
}

} // namespace

class CliStore : public Cli {
    void configure(DemoOptions& o) override {
        o.layout = DemoLayout::Store;
        o.lockedAlbum = -1;
        o.photos = 10; // one video among them
    }
    void shape(DemoSite& s) override { s.albums()[1].photos[2].missing = true; }
};

// A store address of today's site: listed and downloaded; a picture the site lacks gives the failure status,
// the skipped videos are said, and a store that cannot be reached is explained before the notice.
TEST_F(CliStore, StoreAddressesWorkAndFailuresAreExplained) {
    const QString address = QString::fromStdString(site->storeBase()) + "/albums?page=2";
    const CliRun listed = cli({"list", address});
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_EQ(listed.out.count('\n'), 3);

    const CliRun got = cli({"download", address, "--save", data.path() + "/p", "--verbose"});
    EXPECT_EQ(got.status, 3) << got.err.toStdString();
    EXPECT_TRUE(got.err.contains("1 picture failed:")) << got.err.toStdString();
    EXPECT_TRUE(got.err.contains("HTTP 404"));
    EXPECT_TRUE(got.err.contains("3 videos skipped")) << got.err.toStdString();
    // Nine pictures, PNG ones as ".png" files as their addresses say.
    EXPECT_EQ(QDir(data.path() + "/p/demo/" + site->albums()[0].name)
                  .entryList({"*.jpg", "*.png"}, QDir::Files)
                  .size(),
              9);

    const int closed = ClosedLoopbackPort();
    environment.setAltHost(QString("x.localhost:%1").arg(closed).toUtf8());
    const CliRun refused = cli({"list", QString("http://demo.x.localhost:%1/albums").arg(closed)});
    EXPECT_EQ(refused.status, 1);
    const qsizetype why = refused.err.indexOf("Connection refused");
    EXPECT_GE(why, 0) << refused.err.toStdString();
    EXPECT_GT(refused.err.indexOf("No albums found"), why);
}

class CliLockedStore : public Cli {
    void configure(DemoOptions& o) override {
        o.layout = DemoLayout::Store;
        o.albums = 2;
        o.lockedAlbum = -1;
        o.storePassword = "s3cret pw";
    }
};

// A store that locks its home page: without a password, or with a wrong one, it says so, exits 1 and writes
// nothing; the right one (option or environment value) opens it and lasts. The password is never shown.
TEST_F(CliLockedStore, APasswordOpensTheStoreAndIsNeverShown) {
    const QString address = site->memberListAddress();
    const QString save = data.path() + "/p";
    const auto cookieFile = [&](const QString& dir) {
        QFile f(dir + "/cookies.txt");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    QList<CliRun> runs;

    runs << cli({"download", address, "--save", save});
    EXPECT_EQ(runs.last().status, 1) << runs.last().err.toStdString();
    EXPECT_TRUE(runs.last().err.contains("this store is locked: it needs a password (--store-password)"))
        << runs.last().err.toStdString();
    EXPECT_FALSE(runs.last().err.contains("No albums found"));

    runs << cli({"list", address, "--store-password", "guess"});
    EXPECT_EQ(runs.last().status, 1);
    EXPECT_TRUE(runs.last().err.contains("Wrong password")) << runs.last().err.toStdString();
    EXPECT_TRUE(runs.last().out.isEmpty());
    EXPECT_FALSE(QDir(save).exists()); // nothing written for a locked store
    EXPECT_FALSE(cookieFile(data.path()).contains("indexlockcode"));

    runs << cli({"download", address, "--store-password", "s3cret pw", "--save", save});
    EXPECT_EQ(runs.last().status, 0) << runs.last().err.toStdString();
    EXPECT_EQ(QDir(save + "/demo").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    runs << cli({"list", address}); // the cookie lasts
    EXPECT_EQ(runs.last().status, 0) << runs.last().err.toStdString();
    EXPECT_EQ(runs.last().out.count('\n'), 2);

    // The environment names the store each password is for; it reaches that store only.
    QTemporaryDir other;
    extraEnv.insert("NORVALE_STORE_PASSWORD", "elsewhere:nothing\nDEMO:s3cret pw");
    runs << cli({"list", address}, other.path());
    EXPECT_EQ(runs.last().status, 0) << runs.last().err.toStdString();
    const struct {
        const char* environment;
        const char* said;
    } refusedCases[] = {
        {"wrong", "without a store left unused"}, // a password for any store is no password at all
        {"elsewhere:s3cret pw", "it needs a password"},
        {"demo:wrong", "Wrong password"},
    };
    for (const auto& c : refusedCases) {
        extraEnv.insert("NORVALE_STORE_PASSWORD", c.environment);
        QTemporaryDir fresh;
        const int seenBefore = site->stats().lockCodesSeen.load();
        runs << cli({"list", address}, fresh.path());
        EXPECT_EQ(runs.last().status, 1) << c.environment;
        EXPECT_TRUE(runs.last().err.contains(c.said)) << runs.last().err.toStdString();
        EXPECT_FALSE(cookieFile(fresh.path()).contains("indexlockcode")) << c.environment;
        // Only the store's own password was ever sent to it.
        EXPECT_EQ(site->stats().lockCodesSeen.load() - seenBefore,
                  QByteArray(c.environment).startsWith("demo:") ? 1 : 0)
            << c.environment;
    }
    extraEnv.remove("NORVALE_STORE_PASSWORD");

    for (const CliRun& r : runs) {
        EXPECT_FALSE(r.out.contains("s3cret")) << r.out.toStdString();
        EXPECT_FALSE(r.err.contains("s3cret")) << r.err.toStdString();
    }
    EXPECT_EQ(cli({"list", address, "--store-password"}).status, 2);
    EXPECT_TRUE(cli({"--help"}).out.contains("--store-password TEXT"));
}
