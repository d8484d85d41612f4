// The transport's options on the command line: the rate limit as an option and a setting, and the
// authorities file, each refused with a word when it cannot be used; a store on a further store domain.
#include "CliFixture.h"
#include "TestProxy.h"
#include "core/MemberRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

TEST_F(Cli, TheRateAndTheAuthoritiesAreCheckedBeforeAnyRequest) {
    EXPECT_EQ(cli({"settings", "set", "limit-rate", "1.5M"}).status, 0);
    EXPECT_TRUE(cli({"settings"}).out.contains("limit-rate\t1536k\n"));
    EXPECT_EQ(cli({"settings", "set", "limit-rate", "fast"}).status, 2);
    EXPECT_TRUE(cli({"settings"}).out.contains("limit-rate\t1536k\n")); // a refused value changes nothing
    EXPECT_TRUE(cli({"settings"}).out.contains("streams\tauto\n"));
    for (const auto& [value, status, shown] : {std::tuple{"32", 0, "32"},
                                               {"65", 2, "32"},
                                               {"0", 2, "32"},
                                               {"many", 2, "32"},
                                               {"AUTO", 0, "auto"}}) {
        EXPECT_EQ(cli({"settings", "set", "streams", value}).status, status) << value;
        EXPECT_TRUE(cli({"settings"}).out.contains(QString("streams\t%1\n").arg(shown))) << value;
    }

    const QString notPem = data.path() + "/not.pem";
    QFile f(notPem);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hello");
    f.close();
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"list", site->memberListAddress(), "--limit-rate", "fast"}, "is not a rate"},
        {{"list", site->memberListAddress(), "--cacert", data.path() + "/missing.pem"},
         "cannot use the certificate"},
        {{"list", site->memberListAddress(), "--cacert", notPem}, "no PEM certificate"},
        {{"verify", "--save", data.path(), "--limit-rate", "1M"}, "does not go with"},
    };
    const int requests = site->stats().requests.load();
    for (const auto& c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.status, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    }
    EXPECT_EQ(site->stats().requests.load(), requests);

    // A stored rate that is none stops the command as an option's would: it is named, nothing is fetched.
    QFile ini(data.path() + "/settings.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[download]\nlimit-rate=lots\n");
    ini.close();
    const CliRun listed = cli({"list", site->memberListAddress(), "--limit-rate", "0"});
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_FALSE(listed.err.contains("limit-rate")); // the option wins over the setting
    const int before = site->stats().requests.load();
    const CliRun stored = cli({"list", site->memberListAddress()});
    EXPECT_EQ(stored.status, 2);
    EXPECT_TRUE(stored.err.contains("the setting limit-rate \"lots\" is not a rate"))
        << stored.err.toStdString();
    EXPECT_EQ(site->stats().requests.load(), before);
}

class CliSecondDomain : public Cli {
    void configure(DemoOptions& o) override {
        o.layout = DemoLayout::Store;
        o.albums = 2;
        o.photos = 3;
        o.lockedAlbum = -1;
    }
};

// A store on a further store domain is listed and downloaded as one of the second host: its pictures arrive
// into a member folder of its own, named with its domain, whose record names it as a store of that domain;
// the store of the same name on the second host keeps its own folder and record beside it.
TEST_F(CliSecondDomain, AStoreOfTheSecondDomainIsListedAndDownloaded) {
    extraEnv["NORVALE_SITE_STORE_HOSTS"] = QString::fromStdString(site->secondStoreHost());
    const QString address = QString::fromStdString(site->secondStoreBaseOf("demo")) + "/albums";
    const QString save = data.path() + "/p";
    const CliRun run = cli({"download", address, "--save", save, "--json"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(site->stats().pictures.load(), 2 * 3);
    EXPECT_EQ(site->stats().refused.load(), 0);
    const QString other =
        save + "/demo@" + QString::fromStdString(site->secondStoreHost()).section(':', 0, 0) + "/";
    {
        MemberRecord record(other);
        ASSERT_TRUE(record.open(false)) << other.toStdString();
        EXPECT_EQ(record.member(), "store:demo@zx.localhost");
        EXPECT_EQ(record.completeAlbums().size(), 2);
    }
    EXPECT_FALSE(QFileInfo::exists(save + "/demo/"));

    // The second host's store of that name: nothing of the other is taken as downloaded.
    const CliRun own = cli({"download", site->memberListAddress(), "--save", save, "--new-only"});
    EXPECT_EQ(own.status, 0) << own.err.toStdString();
    EXPECT_EQ(site->stats().pictures.load(), 2 * 2 * 3);
    MemberRecord record(save + "/demo/");
    ASSERT_TRUE(record.open(false));
    EXPECT_EQ(record.member(), "store:demo");
}

// A member folder whose record is another member's (a folder copied in, renamed by hand) is left alone: the
// job says whose it is, writes nothing and ends early.
TEST_F(CliSecondDomain, AnotherMembersRecordIsNeverWrittenOver) {
    const QString save = data.path() + "/p";
    ASSERT_TRUE(QDir().mkpath(save + "/demo"));
    {
        MemberRecord planted(save + "/demo/");
        ASSERT_TRUE(planted.open(true));
        ASSERT_TRUE(planted.setMember("store:someone"));
    }
    const CliRun run = cli({"download", site->memberListAddress(), "--save", save});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("store:someone")) << run.err.toStdString();
    EXPECT_EQ(site->stats().pictures.load(), 0);
    MemberRecord record(save + "/demo/");
    ASSERT_TRUE(record.open(false));
    EXPECT_EQ(record.member(), "store:someone");
    EXPECT_TRUE(record.completeAlbums().isEmpty());
    EXPECT_EQ(QDir(save + "/demo").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 0);
}

// Through a proxy: every request the site gets came through it, with the proxy's credentials, and the
// password is never shown. The option wins over NORVALE_PROXY, which is used without it.
TEST_F(CliSecondDomain, EveryRequestGoesThroughTheProxy) {
    TestProxy proxy;
    const QString address = QString::fromStdString(site->storeBase()) + "/albums";
    const QString viaOption = QStringLiteral("http://norvale:s3cret@127.0.0.1:%1").arg(proxy.port());
    extraEnv["NORVALE_PROXY"] = "http://127.0.0.1:9"; // nothing listens there: the option must win
    const CliRun run = cli({"download", address, "--save", data.path() + "/p", "--proxy", viaOption});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(site->stats().pictures.load(), 2 * 3);
    const std::vector<std::string> targets = proxy.targets();
    EXPECT_EQ(int(targets.size()), site->stats().requests.load());
    for (const std::string& target : targets)
        EXPECT_NE(target.find(".localhost:"), std::string::npos) << target;
    for (const std::string& authorization : proxy.authorizations())
        EXPECT_EQ(authorization, "Basic bm9ydmFsZTpzM2NyZXQ="); // norvale:s3cret
    EXPECT_FALSE((run.out + run.err).contains("s3cret"));

    extraEnv["NORVALE_PROXY"] = QStringLiteral("http://127.0.0.1:%1").arg(proxy.port());
    const size_t before = proxy.targets().size();
    EXPECT_EQ(cli({"list", address}).status, 0);
    EXPECT_GT(proxy.targets().size(), before);
    extraEnv["NORVALE_PROXY"] = QStringLiteral("ftp://user:hidden@127.0.0.1:21");
    const CliRun bad = cli({"list", address});
    EXPECT_EQ(bad.status, 2);
    EXPECT_FALSE(bad.err.contains("hidden")) << bad.err.toStdString();
}

} // namespace
