// Keeping up with a store from the command line: the two options in "soft.dat" (an older build's file reads
// with their defaults), the list's fifth column and "download --new-only".
#include "CliFixture.h"
#include "core/CompleteAlbums.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Slot 7's option bits: the new options live in bits 0x200 and 0x400, the high byte at 192 + 484 * 7 + 481.
constexpr int kFlagsHigh = 192 + 484 * 7 + 481;

TEST_F(Cli, AnOlderSoftDatReadsWithTheDefaultsAndOnlyTheNewBitsChange) {
    // As an older build wrote it on its first run: slot 7 with fix-order and yupoo-large, 5 threads, 30 s.
    QByteArray old(19808, '\0');
    for (int t = 0; t < 24; ++t) {
        old[8 * t + 4] = 5;
        old[8 * t + 6] = 30;
    }
    old[192 + 484 * 7 + 480] = char(0x82);
    QFile f(data.path() + "/soft.dat");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
    f.close();

    const CliRun shown = cli({"settings"});
    EXPECT_TRUE(shown.out.contains("skip-existing\ton\n")) << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains("videos\toff\n"));
    EXPECT_EQ(Read(data.path() + "/soft.dat"), old); // read and written back unchanged

    EXPECT_EQ(cli({"settings", "set", "skip-existing", "off"}).status, 0);
    EXPECT_EQ(cli({"settings", "set", "videos", "on"}).status, 0);
    EXPECT_EQ(cli({"settings", "set", "videos", "maybe"}).status, 2);
    QByteArray changed = old;
    changed[kFlagsHigh] = 0x02 | 0x04;
    EXPECT_EQ(Read(data.path() + "/soft.dat"), changed);
    const CliRun after = cli({"settings"});
    EXPECT_TRUE(after.out.contains("skip-existing\toff\n"));
    EXPECT_TRUE(after.out.contains("videos\ton\n"));
    EXPECT_TRUE(after.out.contains("fix-order\ton\n"));
    EXPECT_EQ(cli({"settings", "set", "skip-existing", "on"}).status, 0);
    EXPECT_EQ(uint8_t(Read(data.path() + "/soft.dat")[kFlagsHigh]), 0x04);
}

class CliKeepUp : public Cli {
    void configure(DemoOptions& o) override {
        o.layout = DemoLayout::Store;
        o.albums = 4;
        o.photos = 4;
        o.lockedAlbum = -1;
    }
};

// Album 2 downloaded whole: a listing with the save folder marks it in a fifth column (JSON: "downloaded"),
// --new-only downloads the three others and prints only their rows, and then there is nothing new.
TEST_F(CliKeepUp, NewOnlyDownloadsTheAlbumsNotDownloadedWholeBefore) {
    const QString address = QString::fromStdString(site->storeBase()) + "/albums";
    const QString save = data.path() + "/p";
    ASSERT_EQ(cli({"download", address, "--save", save, "--albums", "2"}).status, 0);
    EXPECT_EQ(CompleteAlbumsOf(save + "/demo/"), QSet<QString>{site->albums()[1].id});

    const CliRun listed = cli({"list", address, "--save", save});
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    const QStringList rows = listed.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].endsWith("\t\t")) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].endsWith("\t\tdownloaded")) << rows[1].toStdString();
    const CliRun json = cli({"list", address, "--save", save, "--json"});
    EXPECT_TRUE(json.out.split('\n')[1].contains("\"downloaded\":true")) << json.out.toStdString();
    EXPECT_TRUE(cli({"list", address}).out.split('\n')[1].endsWith("\t")); // no save folder: no marks

    const int before = site->stats().pictures.load();
    const CliRun fresh = cli({"download", address, "--save", save, "--new-only"});
    EXPECT_EQ(fresh.status, 0) << fresh.err.toStdString();
    EXPECT_EQ(fresh.out.count('\n'), 3);
    EXPECT_FALSE(fresh.out.contains(site->albums()[1].name));
    EXPECT_EQ(site->stats().pictures.load() - before, 3 * 4);
    EXPECT_EQ(QDir(save + "/demo").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 4);

    const CliRun nothing = cli({"download", address, "--save", save, "--new-only"});
    EXPECT_EQ(nothing.status, 0);
    EXPECT_TRUE(nothing.out.isEmpty());
    EXPECT_TRUE(nothing.err.contains("no new albums")) << nothing.err.toStdString();
    EXPECT_EQ(site->stats().pictures.load() - before, 3 * 4);
}

// verify: a deleted and a cut picture are named with their album (exit 3, JSON too), their albums are
// downloaded again by --new-only, which fetches those two pictures only, and then every file is whole (exit
// 0). Without a record under the save folder it says so (exit 1).
TEST_F(CliKeepUp, VerifyFindsDamageAndTheNextRunMendsIt) {
    const QString address = QString::fromStdString(site->storeBase()) + "/albums";
    const QString save = data.path() + "/p";
    EXPECT_EQ(cli({"verify", "--save", save}).status, 1);
    ASSERT_EQ(cli({"download", address, "--save", save}).status, 0);
    const CliRun whole = cli({"verify", "--save", save, address});
    EXPECT_EQ(whole.status, 0) << whole.err.toStdString();
    EXPECT_TRUE(whole.err.contains("16 files checked, 0 missing or damaged")) << whole.err.toStdString();

    const QString first = save + "/demo/" + site->albums()[0].name + "/";
    const QString third = save + "/demo/" + site->albums()[2].name + "/";
    const QStringList firstFiles = QDir(first).entryList({"*.jpg", "*.png"}, QDir::Files, QDir::Name);
    const QStringList thirdFiles = QDir(third).entryList({"*.jpg", "*.png"}, QDir::Files, QDir::Name);
    ASSERT_TRUE(QFile::remove(first + firstFiles[0]));
    ASSERT_TRUE(QFile::resize(third + thirdFiles[1], 10));
    const CliRun damaged = cli({"verify", "--save", save, "--json"});
    EXPECT_EQ(damaged.status, 3);
    const QStringList lines = damaged.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << damaged.out.toStdString();
    EXPECT_TRUE(lines[0].contains("\"status\":\"missing\"") && lines[0].contains(site->albums()[0].name))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("\"status\":\"changed\"")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains("\"problems\":2") && lines[2].contains("\"exit_status\":3"));
    EXPECT_EQ(cli({"verify", "--save", save, QString(address).replace("//demo.", "//other.")}).status,
              1); // no folder of that member

    const int before = site->stats().pictures.load();
    const CliRun mended = cli({"download", address, "--save", save, "--new-only"});
    EXPECT_EQ(mended.status, 0) << mended.err.toStdString();
    EXPECT_EQ(mended.out.count('\n'), 2);
    EXPECT_EQ(site->stats().pictures.load() - before, 2);
    EXPECT_EQ(cli({"verify", "--save", save}).status, 0);
}

// Two runs on one member folder at once, each with its own albums: both end complete, and the record holds
// every album and file of both.
TEST_F(CliKeepUp, TwoRunsOnOneMemberFolderLoseNothing) {
    const QString address = QString::fromStdString(site->storeBase()) + "/albums";
    const QString save = data.path() + "/p";
    QList<QProcess*> runs;
    for (const char* albums : {"1,2", "3,4"}) {
        auto* p = new QProcess;
        p->setProcessEnvironment(env(site->hostPort()));
        p->start(NORVALE_CLI_PATH, {"--data-dir", data.path(), "download", address, "--save", save,
                                    "--albums", QString::fromLatin1(albums), "-q"});
        runs << p;
    }
    for (QProcess* p : runs) {
        EXPECT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        delete p;
    }
    EXPECT_EQ(CompleteAlbumsOf(save + "/demo/").size(), 4);
    const CliRun checked = cli({"verify", "--save", save});
    EXPECT_EQ(checked.status, 0) << checked.err.toStdString();
    EXPECT_TRUE(checked.err.contains("16 files checked")) << checked.err.toStdString();
}

} // namespace
