// The command line's habits: version, one-line usage errors, JSON lines, quiet runs, the lines a log gets,
// the rows of the chosen albums only, the status of a run that left protected albums out, and the language.
#include "CliFixture.h"
#include "core/MemberRecord.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Every file under the folder (hidden ones too), by path below it, with its bytes.
// Every file's bytes; the member folder's record (its dates differ from run to run) by what it holds.
QMap<QString, QByteArray> FilesUnder(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        const QString name = f.fileName().mid(folder.size());
        if (QFileInfo(name).fileName().startsWith(QLatin1String(MEMBER_RECORD_FILE_NAME))) {
            MemberRecord record(QFileInfo(f.fileName()).absolutePath());
            if (!record.open(false)) continue;
            QByteArray rows;
            for (const RecordedFileOfAlbum& r : record.allFiles())
                rows +=
                    (QStringList{r.albumId, r.title, r.folder, r.file.photoKey, r.file.fileName, r.file.type}
                         .join('\t') +
                     '\n')
                        .toUtf8();
            for (const QString& id : record.completeAlbums())
                rows += "complete " + id.toUtf8() + '\n';
            files.insert(name.section(u'.', 0, -2) + QStringLiteral(".rows"), rows);
            continue;
        }
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        files.insert(name, f.readAll());
    }
    return files;
}

TEST_F(Cli, VersionAndHelp) {
    const CliRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith("norvale-cli ")) << version.out.toStdString();
    EXPECT_EQ(version.out.count('\n'), 1);
    const CliRun help = run({"list", "--help"}); // wins over the rest of the line
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("--quiet"));
    EXPECT_TRUE(help.out.contains("4 when protected"));
}

TEST_F(Cli, AUsageErrorIsOneLineThatNamesTheProblem) {
    const QString address = site->memberListAddress();
    struct Case {
        QStringList args;
        const char* named; // what the line must name
    };
    const Case cases[] = {
        {{}, "no command"},
        {{"frobnicate", "x"}, "frobnicate"},
        {{"list"}, "ADDRESS"},
        {{"list", address, "more"}, "more"},
        {{"list", address, "--bogus"}, "--bogus"},
        {{"list", address, "--new-only"}, "--new-only"},
        {{"download", address}, "--save"},
        {{"download", address, "--save"}, "--save"},
        {{"download", address, "--save", "x", "--albums", "3-1"}, "3-1"},
        {{"download", address, "--save", "x", "--albums", "2147483648"}, "2147483648"},
        {{"download", address, "--save", "x", "--albums", "1,,2"}, "1,,2"},
        {{"download", address, "--save", "x", "--albums", "0"}, "\"0\""},
        {{"download", address, "--save", "x", "--yes=1"}, "--yes"},
        {{"settings", "set", "threads"}, "set KEY VALUE"},
        {{"settings", "set", "colour", "red"}, "colour"},
        {{"settings", "--json"}, "--json"},
    };
    for (const Case& c : cases) {
        const CliRun r = cli(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.status, 2) << what;
        EXPECT_TRUE(r.out.isEmpty()) << what;
        EXPECT_EQ(r.err.count('\n'), 1) << what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.named)) << what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.trimmed().endsWith("see --help")) << what << ": " << r.err.toStdString();
    }
    // Options go anywhere, in both spellings; the value of "settings set" may start with "-".
    EXPECT_EQ(cli({"--json", "list", address}).status, 0);
    EXPECT_EQ(cli({"list", "--data-dir=" + data.path(), address}).status, 0);
    EXPECT_EQ(cli({"settings", "set", "prefix", "-x-"}).status, 0);
    EXPECT_TRUE(cli({"settings"}).out.contains("prefix\t-x-\n"));
}

TEST_F(Cli, ListAsJsonLines) {
    const CliRun r = cli({"list", "--json", site->memberListAddress()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const QList<QJsonObject> rows = JsonLines(r.out);
    ASSERT_EQ(rows.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject& o = rows[i];
        EXPECT_EQ(o["number"].toInt(), i + 1);
        EXPECT_EQ(o["name"].toString(), site->albums()[size_t(i)].name);
        EXPECT_EQ(o["count"].toInt(), 3);
        EXPECT_EQ(o["protected"].toBool(), i == 2);
        EXPECT_EQ(o["remark"].toString(), i == 2 ? QString::fromUtf16(u"加密相册") : QString());
        EXPECT_EQ(o["address"].toString(), site->memberListAddress() + site->albums()[size_t(i)].id + "/");
        EXPECT_TRUE(o["cover"].toString().startsWith(QString::fromStdString(site->base()) + "/"))
            << o["cover"].toString().toStdString();
    }
}

// Album 3 is protected and no password is given: its line says so, and the run exits 4.
TEST_F(Cli, DownloadAsJsonLinesAndTheProtectedStatus) {
    const QString save = data.path() + "/p";
    const CliRun r = cli({"download", site->memberListAddress(), "--save", save, "--json"});
    EXPECT_EQ(r.status, 4) << r.err.toStdString();
    const QList<QJsonObject> lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString(); // no listing rows: the finished albums and the summary
    const char* status[] = {"complete", "complete", "protected"};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject& o = lines[i];
        EXPECT_EQ(o["type"].toString(), "album");
        EXPECT_EQ(o["number"].toInt(), i + 1);
        EXPECT_EQ(o["name"].toString(), site->albums()[size_t(i)].name);
        EXPECT_EQ(o["status"].toString(), status[i]);
        EXPECT_EQ(o["pictures"].toInt(), i == 2 ? 0 : 3);
        EXPECT_EQ(o["failed"].toInt(), 0);
    }
    EXPECT_EQ(lines[0]["folder"].toString(), save + "/demo/" + site->albums()[0].name + "/");
    const QJsonObject& summary = lines[3];
    EXPECT_EQ(summary["type"].toString(), "summary");
    EXPECT_EQ(summary["exit_status"].toInt(), 4);
    EXPECT_EQ(summary["albums"].toInt(), 3);
    EXPECT_EQ(summary["albums_complete"].toInt(), 2);
    EXPECT_EQ(summary["albums_protected"].toInt(), 1);
    EXPECT_EQ(summary["pictures"].toInt(), 6);
    EXPECT_EQ(summary["pictures_arrived"].toInt(), 6);
    EXPECT_EQ(summary["pictures_failed"].toInt(), 0);
    EXPECT_GT(summary["bytes"].toDouble(), 0);
    EXPECT_TRUE(r.err.contains("1 protected album skipped")) << r.err.toStdString();

    // The albums without the protected one: every picture arrived.
    EXPECT_EQ(cli({"download", site->memberListAddress(), "--save", save, "--albums", "1-2"}).status, 0);
}

class CliProtectedAndFailing : public Cli {
    void shape(DemoSite& s) override { s.albums()[0].photos[1].failing = true; }
};

// Failed pictures outrank a protected album left out.
TEST_F(CliProtectedAndFailing, FailedPicturesWinOverProtectedAlbums) {
    const CliRun r = cli({"download", site->memberListAddress(), "--save", data.path() + "/p", "--json"});
    EXPECT_EQ(r.status, 3) << r.err.toStdString();
    const QList<QJsonObject> lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0]["status"].toString(), "failed");
    EXPECT_EQ(lines[0]["failed"].toInt(), 1);
    EXPECT_EQ(lines[2]["status"].toString(), "protected");
    EXPECT_EQ(lines[3]["exit_status"].toInt(), 3);
    EXPECT_EQ(lines[3]["failures"].toArray().size(), 1);
}

// Written to a file, a run gets its stage lines, notices and one summary, in one language each line; no
// per-picture line. --quiet leaves errors and the summary.
TEST_F(Cli, ALogGetsStageLinesAndTheSummaryOnly) {
    const QStringList args{"download", site->memberListAddress(), "--save", data.path() + "/p", "--albums",
                           "1-2"};
    const CliRun plain = cli(args);
    EXPECT_EQ(plain.status, 0) << plain.err.toStdString();
    EXPECT_TRUE(plain.err.contains("Downloading album 1/2"));
    EXPECT_TRUE(plain.err.contains("Download finished"));
    EXPECT_TRUE(plain.err.contains("received "));
    for (const char* perPicture : {"Found ", "Downloaded ", "Downloading pictures", "......"})
        EXPECT_FALSE(plain.err.contains(perPicture)) << plain.err.toStdString();
    for (const QString& line : plain.err.split('\n', Qt::SkipEmptyParts)) {
        bool han = false, latinWord = false;
        for (const QChar c : line) {
            han |= c.script() == QChar::Script_Han;
            latinWord |= c.isLetter() && c.script() == QChar::Script_Latin;
        }
        EXPECT_FALSE(han && latinWord) << "two languages in: " << line.toStdString();
    }

    // Into another save folder: the albums of the first run would be marked as downloaded there.
    QStringList quietArgs = args;
    quietArgs[3] = data.path() + "/q";
    const CliRun quiet = cli(quietArgs + QStringList{"-q"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, plain.out);
    EXPECT_EQ(quiet.err.count('\n'), 1) << quiet.err.toStdString(); // the summary
    EXPECT_TRUE(quiet.err.startsWith("received ")) << quiet.err.toStdString();
    // Errors still come through.
    const QString noStore =
        QString::fromStdString(site->storeBase()).replace("//demo.", "//nobody.") + "/albums";
    const CliRun missing = cli({"download", noStore, "--save", data.path(), "-q"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("Could not read a page: ")) << missing.err.toStdString();
    EXPECT_FALSE(missing.err.contains("Listing finished"));
}

// --albums shows only the rows it selects, in list numbering; numbers past the list are said once per part.
TEST_F(Cli, OnlyTheSelectedRowsArePrinted) {
    const CliRun r = cli({"download", site->memberListAddress(), "--save", data.path() + "/p", "--albums",
                          "2,9,5-2147483647"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "0002\t" + site->albums()[1].name + "\t   3\t\t\n");
    EXPECT_TRUE(r.err.contains("album 9 is not in the list (3 albums)")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("albums 5-2147483647 are not in the list (3 albums)"));
    EXPECT_EQ(site->stats().pictures.load(), 3);
}

} // namespace

// One language a run, the messages locale's: English for an English locale, Chinese otherwise (C included).
// The files a download writes are the same in both.
TEST_F(Cli, FollowsTheLocaleAndWritesTheSameFiles) {
    struct LocaleCase {
        const char* lang;
        const char16_t *finished, *remark, *usage, *summary;
    };
    const LocaleCase cases[] = {
        {"en_US.UTF-8", u"Listing finished, 3 albums", u"locked album",
         u"norvale-cli: unknown option --bogus; see --help", u"; albums: "},
        {"C.UTF-8", u"获取相册列表完成，共3个", u"加密相册", u"norvale-cli: 未知选项 --bogus；参见 --help",
         u"；相册："},
    };
    QList<QMap<QString, QByteArray>> written;
    QList<int> statuses;
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.lang);
        extraEnv = {{"NORVALE_LANG", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", c.lang}};
        const CliRun listed = cli({"list", site->memberListAddress()});
        EXPECT_TRUE(listed.err.contains(QString::fromUtf16(c.finished))) << listed.err.toStdString();
        EXPECT_TRUE(listed.out.contains('\t' + QString::fromUtf16(c.remark) + '\t'))
            << listed.out.toStdString();
        EXPECT_EQ(cli({"list", site->memberListAddress(), "--bogus"}).err.trimmed(),
                  QString::fromUtf16(c.usage));

        const QString save = data.path() + "/" + c.lang;
        const CliRun downloaded = cli({"download", site->memberListAddress(), "--save", save});
        EXPECT_TRUE(downloaded.err.contains(QString::fromUtf16(c.summary))) << downloaded.err.toStdString();
        statuses << downloaded.status;
        written << FilesUnder(save);
    }
    EXPECT_EQ(statuses[0], statuses[1]);
    EXPECT_GE(written[0].size(), 6);
    EXPECT_EQ(written[0].keys(), written[1].keys());
    EXPECT_TRUE(written[0] == written[1]);
}
