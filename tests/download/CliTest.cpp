// norvale-cli as a user runs it: exit statuses, output, settings.
#include "DemoSite.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

struct CliRun {
    int status;
    QString out, err;
};

// Each test gets a fresh data folder and a demo site that runs inside the test process, while the
// program runs as a child process. Settings therefore pass from one cli() call to the next only
// through the data folder, and the site's counters can be read directly after a run.
class Cli : public ::testing::Test {
protected:
    QTemporaryDir data;
    std::unique_ptr<DemoSite> site;
    void SetUp() override {
        DemoOptions o;
        o.albums = 3;
        o.photos = 3;
        site = std::make_unique<DemoSite>(o);
        ASSERT_GT(site->start(), 0);
    }
    CliRun cli(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NORVALE_SITE_MAIN_HOST", QString::fromStdString(site->hostPort()));
        // An inherited value must not compete with the folder given by --data-dir below.
        env.remove("NORVALE_DATA_DIR");
        p.setProcessEnvironment(env);
        p.start(NORVALE_CLI_PATH, QStringList{"--data-dir", data.path()} + args);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one. A run that exceeds two minutes fails the test but still
        // yields a CliRun.
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
};

TEST_F(Cli, ListPrintsTheRowsAndExitsByResult) {
    const CliRun found = cli({"list", site->memberListAddress()});
    EXPECT_EQ(found.status, 0) << found.err.toStdString();
    // Skipping empty parts drops the piece after the last newline, so the size is the number of
    // rows.
    const QStringList lines = found.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // Position padded to four digits, name, count padded to four columns, then a note that stays
    // empty for an open album, which leaves a trailing tab.
    EXPECT_EQ(lines[0], "0001\t" + site->albums()[0].name + "\t   3\t");
    EXPECT_EQ(lines[2], "0003\t" + site->albums()[2].name + "\t   3\t" + QString::fromUtf16(u"加密相册"));
    // Messages go to standard error, so standard output holds nothing but rows.
    EXPECT_TRUE(found.err.contains(QString::fromUtf16(u"获取相册列表完成，共3个")));

    const CliRun none = cli({"list", QString::fromStdString(site->base()) + "/photos/nobody/albums/"});
    // Status 1 is a well-formed command that failed; 2 is a command line that was refused.
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_EQ(cli({"list"}).status, 2);
    EXPECT_EQ(cli({"frobnicate", "x"}).status, 2);
}

TEST_F(Cli, DownloadSelectsAlbumsAndReportsEarlyEnds) {
    const QString save = data.path() + "/pictures";
    // Album numbers on the command line count from 1, so "2" is albums()[1].
    const CliRun ok = cli({"download", site->memberListAddress(), "--save", save, "--albums", "2", "--no"});
    EXPECT_EQ(ok.status, 0) << ok.err.toStdString();
    EXPECT_EQ(QDir(save + "/demo").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{site->albums()[1].name});
    EXPECT_EQ(QDir(save + "/demo/" + site->albums()[1].name).entryList({"*.jpg"}, QDir::Files).size(), 3);
    EXPECT_EQ(site->stats().pictures.load(), 3);

    // A plain file where a parent folder is needed makes creating the save folder impossible.
    QFile blocker(data.path() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(cli({"download", site->memberListAddress(), "--save", data.path() + "/blocker/x"}).status, 1);
    EXPECT_EQ(
        cli({"download", QString::fromStdString(site->base()) + "/photos/nobody/albums/", "--save", save})
            .status,
        1);
    EXPECT_EQ(cli({"download", site->memberListAddress()}).status, 2); // no --save
    // A reversed range is refused, not taken as an empty selection.
    EXPECT_EQ(cli({"download", site->memberListAddress(), "--save", save, "--albums", "3-1"}).status, 2);
}

TEST_F(Cli, SettingsWithTheDialogChecks) {
    EXPECT_EQ(cli({"settings", "set", "threads", "16"}).status, 2);
    EXPECT_TRUE(cli({"settings", "set", "timeout", "9"}).err.contains(QString::fromUtf16(u"参数错误")));
    // 65541 is 65536 + 5, so it passes as 5 although the smaller 16 is refused.
    EXPECT_EQ(cli({"settings", "set", "threads", "65541"}).status, 0); // low 16 bits: 5
    // Too long a prefix is accepted and cut: 50 characters go in and 38 are read back below.
    EXPECT_EQ(cli({"settings", "set", "prefix", QString(50, 'p')}).status, 0);
    EXPECT_EQ(cli({"settings", "set", "name-mode", "address"}).status, 0);
    EXPECT_EQ(cli({"settings", "set", "skip-known", "on"}).status, 0);
    EXPECT_EQ(cli({"settings", "set", "yupoo-large", "off"}).status, 0);
    EXPECT_EQ(cli({"settings", "set", "colour", "red"}).status, 2);
    EXPECT_EQ(cli({"settings", "set", "folder-mode", "maybe"}).status, 2);
    // A new process reads these values, so they must have been saved; the refused timeout of 9
    // left 30 in place.
    const QString out = cli({"settings"}).out;
    EXPECT_TRUE(out.contains("threads\t5\n"));
    EXPECT_TRUE(out.contains("timeout\t30\n"));
    EXPECT_TRUE(out.contains("prefix\t" + QString(38, 'p') + "\n"));
    EXPECT_TRUE(out.contains("name-mode\taddress\n"));
    EXPECT_TRUE(out.contains("skip-known\ton\n"));
    EXPECT_TRUE(out.contains("yupoo-large\toff\n"));
    EXPECT_TRUE(out.contains("fix-order\ton\n")); // first-run default
}

} // namespace
