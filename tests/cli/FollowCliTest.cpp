// Following stores from the command line: "follow add|remove|list" and "sync" against two stores of the demo
// site, the follow list in the data folder, notice albums by title, a store that cannot be listed, and albums
// that vanish from a store.
#include "CliFixture.h"
#include "core/CompleteAlbums.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <csignal>

namespace {

class CliFollow : public Cli {
protected:
    void configure(DemoOptions& o) override {
        o.layout = DemoLayout::Store;
        o.albums = 4;
        o.photos = 3;
        o.lockedAlbum = -1;
        o.otherStores = {QStringLiteral("second")};
    }
    QString storeA() const { return QString::fromStdString(site->storeBase()) + "/albums"; }
    QString storeB() const { return QString::fromStdString(site->storeBaseOf("second")) + "/albums"; }
    QString save() const { return data.path() + "/p"; }
    void follow(const QString& address, const QString& from = "--all") {
        const CliRun added = cli({"follow", "add", address, "--save", save(), from});
        ASSERT_EQ(added.status, 0) << added.err.toStdString();
    }
};

// The whole round: both stores fetched whole by the first sync; a new album in one of them is reported by a
// check that reads list pages only, and the next sync fetches it and nothing else.
TEST_F(CliFollow, ASyncFetchesEverythingThenOnlyTheNewAlbum) {
    follow(storeA());
    follow(storeB());
    const CliRun again =
        cli({"follow", "add", storeA() + "/", "--save", data.path() + "/elsewhere", "--all"});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.contains("already followed")) << again.err.toStdString();

    const CliRun first = cli({"sync", "-q"});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_EQ(site->stats().pictures.load(), 2 * 4 * 3);
    EXPECT_EQ(CompleteAlbumsOf(save() + "/demo/").size(), 4);
    EXPECT_EQ(CompleteAlbumsOf(save() + "/second/").size(), 4);

    const DemoAlbum added = site->addAlbum("second");
    const int pagesBefore = site->stats().detailPages.load(), picturesBefore = site->stats().pictures.load();
    const CliRun check = cli({"sync", "--check-only", "--json"});
    EXPECT_EQ(check.status, 0) << check.err.toStdString();
    const QList<QJsonObject> lines = JsonLines(check.out);
    ASSERT_EQ(lines.size(), 3) << check.out.toStdString();
    EXPECT_EQ(lines[0]["new"].toInt(), 0);
    EXPECT_EQ(lines[1]["address"].toString(), storeB());
    EXPECT_EQ(lines[1]["new"].toInt(), 1);
    EXPECT_EQ(lines[1]["downloaded"].toInt(), 0);
    EXPECT_EQ(lines[2]["type"].toString(), "summary");
    EXPECT_EQ(lines[2]["new"].toInt(), 1);
    EXPECT_EQ(site->stats().detailPages.load(), pagesBefore); // no album page read
    EXPECT_EQ(site->stats().pictures.load(), picturesBefore);

    const CliRun listed = cli({"follow", "list", "--json"});
    const QList<QJsonObject> entries = JsonLines(listed.out);
    ASSERT_EQ(entries.size(), 2) << listed.out.toStdString();
    EXPECT_EQ(entries[1]["albums"].toInt(), 5);
    EXPECT_EQ(entries[1]["complete"].toInt(), 4);
    EXPECT_EQ(entries[1]["new"].toInt(), 1);
    EXPECT_FALSE(entries[1]["last_checked"].isNull());
    EXPECT_TRUE(entries[1]["problem"].isNull());

    const CliRun next = cli({"sync", "--json"});
    EXPECT_EQ(next.status, 0) << next.err.toStdString();
    EXPECT_EQ(site->stats().pictures.load() - picturesBefore, 3); // the new album's pictures only
    EXPECT_TRUE(QDir(save() + "/second/" + added.name).exists());
    EXPECT_EQ(JsonLines(next.out)[1]["downloaded"].toInt(), 1);
    EXPECT_EQ(JsonLines(cli({"follow", "list", "--json"}).out)[1]["new"].toInt(), 0);

    // By number or by address, only the entries named.
    const CliRun one = cli({"sync", "--check-only", "2"});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out.count('\n'), 1);
    EXPECT_TRUE(one.out.startsWith(storeB())) << one.out.toStdString();
    EXPECT_EQ(cli({"follow", "remove", storeA()}).status, 0);
    EXPECT_EQ(JsonLines(cli({"follow", "list", "--json"}).out).size(), 1);
}

// A notice album is shown, marked, but never new: not by a check, not by --new-only, not by a sync.
TEST_F(CliFollow, ANoticeAlbumIsNeverNew) {
    site->albumsOf("demo")[0].name = QStringLiteral("Contact Us 联系我们");
    follow(storeA());
    ASSERT_EQ(cli({"settings", "set", "skip-titles", "purchase notice| contact us "}).status, 0);
    EXPECT_TRUE(cli({"settings"}).out.contains("skip-titles\tpurchase notice| contact us\n"));

    const CliRun listed = cli({"list", storeA()});
    EXPECT_TRUE(listed.out.split('\n')[0].endsWith("\tignored")) << listed.out.toStdString();
    EXPECT_EQ(JsonLines(cli({"sync", "--check-only", "--json"}).out)[0]["new"].toInt(), 3);
    const CliRun synced = cli({"sync", "-q"});
    EXPECT_EQ(synced.status, 0) << synced.err.toStdString();
    EXPECT_EQ(site->stats().pictures.load(), 3 * 3);
    EXPECT_FALSE(QDir(save() + "/demo/Contact Us 联系我们").exists());
    const CliRun newOnly = cli({"download", storeA(), "--save", save(), "--new-only"});
    EXPECT_EQ(newOnly.status, 0);
    EXPECT_TRUE(newOnly.err.contains("no new albums")) << newOnly.err.toStdString();
}

// A store that cannot be listed is said and counts as an early end (1, the worst status); the other store
// syncs all the same, and the list keeps the problem.
TEST_F(CliFollow, AStoreThatFailsLeavesTheOthersSyncing) {
    const QString gone = QString(storeB()).replace("//second.", "//nobody.");
    follow(gone);
    follow(storeA());
    const CliRun run = cli({"sync", "--json"});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    const QList<QJsonObject> lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
    EXPECT_EQ(lines[0]["exit_status"].toInt(), 1);
    EXPECT_TRUE(lines[0]["problem"].toString().contains("404"))
        << lines[0]["problem"].toString().toStdString();
    EXPECT_EQ(lines[1]["exit_status"].toInt(), 0);
    EXPECT_EQ(lines[1]["downloaded"].toInt(), 4);
    EXPECT_EQ(lines[2]["exit_status"].toInt(), 1);
    EXPECT_EQ(lines[2]["entries_failed"].toInt(), 1);
    const QString row = cli({"follow", "list"}).out.split('\n')[0];
    EXPECT_TRUE(row.contains("404")) << row.toStdString();
}

// An album the store no longer lists is marked in the record and counted; its folder stays. A category of the
// store lists only some albums and marks nothing.
TEST_F(CliFollow, AlbumsNoLongerListedAreCountedAndKept) {
    follow(storeA());
    follow(QString::fromStdString(site->storeBase()) + "/categories/1");
    ASSERT_EQ(cli({"sync", "-q"}).status, 0);
    const DemoAlbum removed = site->albumsOf("demo")[3];
    site->albumsOf("demo").pop_back();

    const CliRun check = cli({"sync", "--check-only", "--json"});
    const QList<QJsonObject> lines = JsonLines(check.out);
    ASSERT_EQ(lines.size(), 3) << check.out.toStdString();
    EXPECT_EQ(lines[0]["unlisted"].toInt(), 1);
    EXPECT_EQ(lines[1]["unlisted"].toInt(), 0);
    EXPECT_EQ(lines[2]["unlisted"].toInt(), 1);
    EXPECT_EQ(lines[0]["unlisted_albums"].toArray(), QJsonArray{removed.name});
    EXPECT_EQ(lines[2]["unlisted_albums"].toArray(), QJsonArray{removed.name});
    const CliRun text = cli({"sync", "--check-only"});
    EXPECT_TRUE(text.err.contains("no longer listed"));
    EXPECT_TRUE(text.out.contains("1 album no longer listed: " + removed.name)) << text.out.toStdString();
    const QJsonObject entry = JsonLines(cli({"follow", "list", "--json"}).out)[0];
    EXPECT_EQ(entry["unlisted"].toInt(), 1);
    EXPECT_EQ(entry["unlisted_albums"].toArray(), QJsonArray{removed.name});
    EXPECT_TRUE(QDir(save() + "/demo/" + removed.name).exists());
}

// Refusals: each with its status, and the follow list unchanged by any of them.
TEST_F(CliFollow, RefusalsLeaveTheListAsItWas) {
    follow(storeA());
    const QString file = data.path() + "/follow.json";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    const struct {
        QStringList args;
        int status;
        const char* says;
    } cases[] = {
        {{"follow", "add", storeA() + "/3001"}, 2, "--save"},
        {{"follow", "add", QString::fromStdString(site->storeBase()) + "/albums/3001", "--save", save()},
         2,
         "see --help"},
        {{"follow", "add", "https://example.com/shop", "--save", save()}, 2, "example.com"},
        {{"follow", "remove", "7"}, 1, "is not followed"},
        {{"follow", "remove", storeB()}, 1, "is not followed"},
        {{"follow", "watch"}, 2, "follow takes"},
        {{"follow", "list", "extra"}, 2, "unexpected argument"},
        {{"sync", storeB()}, 2, "is not followed"},
        {{"sync", "--check-only", "--albums", "1"}, 2, "does not go with"},
    };
    for (const auto& c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.says))
            << c.args.join(' ').toStdString() << ": " << run.err.toStdString();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();

    // A list that cannot be read is never written over.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("{ not json");
    f.close();
    EXPECT_EQ(cli({"follow", "add", storeB(), "--save", save(), "--all"}).status, 1);
    EXPECT_EQ(cli({"sync"}).status, 1);
    EXPECT_TRUE(cli({"follow", "list"}).err.contains("cannot be read"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("{ not json"));
}

// Nothing followed: sync says how to follow and ends early.
TEST_F(CliFollow, NothingFollowedSaysHowToFollow) {
    const CliRun run = cli({"sync"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("follow add")) << run.err.toStdString();
}

class CliFollowSlow : public CliFollow {
    void configure(DemoOptions& o) override {
        CliFollow::configure(o);
        o.latencyMs = 150;
    }
};

// Ctrl-C during the first store's download (whichever store's check ended first) ends the sync (exit 1): the
// other store's download never begins.
TEST_F(CliFollowSlow, AStopEndsTheSyncAndBeginsNoFurtherDownload) {
    follow(storeA());
    follow(storeB());
    QProcess p;
    p.setProcessEnvironment(env(site->hostPort()));
    p.start(NORVALE_CLI_PATH, {"--data-dir", data.path(), "sync", "--json"});
    ASSERT_TRUE(p.waitForStarted());
    for (int i = 0; i < 3000 && site->stats().pictures.load() == 0; ++i)
        QThread::msleep(10);
    ASSERT_GT(site->stats().pictures.load(), 0);
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    bool first = false, second = false;
    for (const std::string& path : site->stats().order())
        (path.find("/second/") == 0 ? second : first) = true;
    EXPECT_NE(first, second) << "pictures of both stores were fetched";
    const QList<QJsonObject> lines = JsonLines(QString::fromUtf8(p.readAllStandardOutput()));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last()["exit_status"].toInt(), 1);
}

class CliFollowCut : public CliFollow {
    void configure(DemoOptions& o) override {
        CliFollow::configure(o);
        o.albumsPerPage = 2; // two pages of each store
        o.emptyListPage = 2; // while the faults are on: page 2 shows no album
    }
};

// A check whose listing was cut short (a page before the announced end with no album) says so with the
// list's own status and marks nothing as no longer listed: the albums of the page it missed are still there.
TEST_F(CliFollowCut, AListingCutShortMarksNothingUnlisted) {
    follow(storeA());
    site->setFaults(false);
    ASSERT_EQ(cli({"sync", "-q"}).status, 0);
    site->setFaults(true);
    const CliRun check = cli({"sync", "--check-only", "--json"});
    EXPECT_EQ(check.status, 5) << check.err.toStdString();
    const QList<QJsonObject> lines = JsonLines(check.out);
    ASSERT_EQ(lines.size(), 2) << check.out.toStdString();
    EXPECT_EQ(lines[0]["unlisted"].toInt(), 0);
    EXPECT_EQ(lines[0]["albums"].toInt(), 2);
    EXPECT_TRUE(lines[0]["problem"].toString().contains("page 2 of 2 shows no album"))
        << check.out.toStdString();
    EXPECT_EQ(JsonLines(cli({"follow", "list", "--json"}).out)[0]["unlisted"].toInt(), 0);
}

// A follow list edited by hand: an address there twice is checked once, and an entry whose save folder is
// empty or relative, or whose address is one album's, is refused with a word naming it; the others sync.
TEST_F(CliFollow, AHandEditedListIsCheckedAsFarAsItCanBe) {
    const QString album =
        QString::fromStdString(site->storeBase()) + "/albums/" + site->albums()[0].id + "?uid=1";
    QJsonArray list;
    const auto entry = [&](const QString& address, const QString& save) {
        list.append(QJsonObject{{"address", address}, {"save", save}});
    };
    entry(storeA(), save());
    entry(storeA() + "/", save()); // the same list
    entry(storeB(), QStringLiteral("relative/folder"));
    entry(storeB(), QString());
    entry(album, save());
    QFile f(data.path() + "/follow.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(QJsonObject{{"follow", list}}).toJson());
    f.close();

    const CliRun run = cli({"sync", "--check-only", "--json"});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    const QList<QJsonObject> lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 5) << run.out.toStdString(); // four entries and the summary
    EXPECT_EQ(lines[0]["number"].toInt(), 1);
    EXPECT_EQ(lines[0]["albums"].toInt(), 4);
    EXPECT_TRUE(lines[0]["problem"].isNull()) << run.out.toStdString();
    const struct {
        int line, number;
        const char* says;
    } refused[] = {{1, 3, "not a full path: relative/folder"}, {2, 4, "no save folder"}, {3, 5, "one album"}};
    for (const auto& r : refused) {
        EXPECT_EQ(lines[r.line]["number"].toInt(), r.number);
        EXPECT_EQ(lines[r.line]["exit_status"].toInt(), 1);
        EXPECT_TRUE(lines[r.line]["problem"].toString().contains(QString::fromUtf8(r.says)))
            << lines[r.line]["problem"].toString().toStdString();
    }
}

// Followed from now on: what the store lists then is seen, never new; an album listed later is fetched, and a
// seen album downloaded by hand counts as complete.
TEST_F(CliFollow, FollowedFromNowFetchesOnlyWhatIsListedLater) {
    follow(storeA(), "--from-now");
    EXPECT_EQ(site->stats().pictures.load(), 0);
    const QString row = cli({"follow", "list"}).out.split('\n')[0];
    EXPECT_TRUE(row.contains("\tfrom-now ")) << row.toStdString();
    EXPECT_EQ(JsonLines(cli({"follow", "list", "--json"}).out)[0]["followed"].toString(), "from-now");

    const CliRun nothing = cli({"sync", "--json"});
    EXPECT_EQ(nothing.status, 0) << nothing.err.toStdString();
    QList<QJsonObject> lines = JsonLines(nothing.out);
    ASSERT_EQ(lines.size(), 2) << nothing.out.toStdString();
    EXPECT_EQ(lines[0]["new"].toInt(), 0);
    EXPECT_EQ(lines[0]["seen"].toInt(), 4);
    EXPECT_EQ(site->stats().pictures.load(), 0);

    const DemoAlbum added = site->addAlbum("demo");
    const CliRun next = cli({"sync", "--json"});
    EXPECT_EQ(next.status, 0) << next.err.toStdString();
    lines = JsonLines(next.out);
    EXPECT_EQ(lines[0]["new"].toInt(), 1);
    EXPECT_EQ(lines[0]["downloaded"].toInt(), 1);
    EXPECT_EQ(site->stats().pictures.load(), 3);
    EXPECT_TRUE(QDir(save() + "/demo/" + added.name).exists());

    ASSERT_EQ(cli({"download", storeA(), "--save", save(), "--albums", "2"}).status, 0);
    lines = JsonLines(cli({"sync", "--check-only", "--json"}).out);
    EXPECT_EQ(lines[0]["complete"].toInt(), 2);
    EXPECT_EQ(lines[0]["seen"].toInt(), 3);
    EXPECT_EQ(lines[0]["new"].toInt(), 0);
}

// "follow add" without --from-now or --all asks on a terminal; without one it is a usage error naming both,
// and both at once are refused.
TEST_F(CliFollow, FollowAddWithoutAChoiceNeedsATerminal) {
    const struct {
        QStringList choice;
        const char* says;
    } cases[] = {{{}, "--from-now"}, {{}, "--all"}, {{"--all", "--from-now"}, "do not go together"}};
    for (const auto& c : cases) {
        const CliRun run = cli(QStringList{"follow", "add", storeA(), "--save", save()} + c.choice);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    }
    EXPECT_EQ(cli({"follow", "remove", "1", "--all"}).status, 2);
    EXPECT_FALSE(QFile::exists(data.path() + "/follow.json"));
}

class CliFollowRemoved : public CliFollow {
    void configure(DemoOptions& o) override {
        CliFollow::configure(o);
        o.removedAlbum = 1;
        o.lockedAlbum = 2;
    }
};

// A store with an album the site removed and a protected one, synced twice: each is asked for once, counted
// apart and never as new nor as a failure; protected albums alone end a sync with 4, the second sync too.
TEST_F(CliFollowRemoved, RemovedAndProtectedAlbumsAreCountedApartAndNeverRetried) {
    follow(storeA());
    const auto asked = [&] {
        int n = 0;
        for (const std::string& path : site->stats().log())
            for (int i : {1, 2})
                n += QString::fromStdString(path).startsWith("/albums/" + site->albums()[i].id);
        return n;
    };
    const CliRun first = cli({"sync", "--json"});
    EXPECT_EQ(first.status, 4) << first.err.toStdString();
    const int once = asked();
    EXPECT_GE(once, 2);
    for (const CliRun& run : {first, cli({"sync", "--json"})}) {
        EXPECT_EQ(run.status, 4) << run.err.toStdString();
        const QList<QJsonObject> lines = JsonLines(run.out);
        ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
        for (const QJsonObject& o : lines) {
            EXPECT_EQ(o["new"].toInt(), o["downloaded"].toInt() + o["failed"].toInt() + o["stopped"].toInt())
                << run.out.toStdString();
            EXPECT_EQ(o["protected"].toInt(), 1);
            EXPECT_EQ(o["removed"].toInt(), 1);
            EXPECT_EQ(o["failed"].toInt(), 0);
            EXPECT_TRUE(o["failed_albums"].toArray().isEmpty());
        }
    }
    EXPECT_EQ(JsonLines(first.out)[0]["downloaded"].toInt(), 2);
    EXPECT_EQ(asked(), once); // never asked again
}

class CliFollowFailing : public CliFollow {
    void configure(DemoOptions& o) override {
        CliFollow::configure(o);
        o.albums = 2;
    }
};

// An album whose pictures fail is named with its store, title, address and cause, in text and JSON, and the
// summary calls it an album.
TEST_F(CliFollowFailing, AFailedAlbumIsNamed) {
    site->albums()[1].photos[0].failing = true;
    follow(storeA());
    const DemoAlbum& bad = site->albums()[1];
    const CliRun json = cli({"sync", "--json"});
    EXPECT_EQ(json.status, 3) << json.err.toStdString();
    const QList<QJsonObject> lines = JsonLines(json.out);
    ASSERT_EQ(lines.size(), 2) << json.out.toStdString();
    EXPECT_EQ(lines[0]["new"].toInt(), 2);
    EXPECT_EQ(lines[0]["failed"].toInt(), 1);
    const QJsonArray failed = lines[0]["failed_albums"].toArray();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0]["store"].toString(), storeA());
    EXPECT_EQ(failed[0]["title"].toString(), bad.name);
    EXPECT_TRUE(failed[0]["address"].toString().contains("/albums/" + bad.id)) << json.out.toStdString();
    EXPECT_EQ(failed[0]["cause"].toString(), "1 picture failed");
    EXPECT_EQ(lines[1]["failed_albums"].toArray(), failed); // the summary's, all entries together

    const CliRun text = cli({"sync"});
    EXPECT_TRUE(text.out.contains("album failed: " + storeA() + " " + bad.name)) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("1 picture failed")) << text.out.toStdString();
    const QJsonObject entry = JsonLines(cli({"follow", "list", "--json"}).out)[0];
    EXPECT_EQ(entry["failed_albums"].toArray().size(), 1);
    EXPECT_TRUE(entry["problem"].toString().startsWith("1 album failed"))
        << entry["problem"].toString().toStdString();
}

} // namespace
