#include "net/CookieStore.h"
#include "net/HttpFetch.h"

#include "TestServers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

class Cookies : public ::testing::Test {
protected:
    void SetUp() override { CookieStore::Shared().clear(); }
    void TearDown() override {
        CookieStore::Shared().setFile(QString());
        CookieStore::Shared().clear();
    }
};

std::string Fetch(const std::string& url) {
    FetchRequest req(QString::fromStdString(url), QString(), 5000);
    FetchResult resp;
    EXPECT_TRUE((resp = FetchUrl(req)).ok()) << url;
    return resp.body.toStdString();
}

TEST_F(Cookies, AStoredCookieGoesToItsSiteOnly) {
    HttpTestServer s;
    s.server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("cookie=" + req.get_header_value("Cookie"), "text/plain");
    });
    const int port = s.start();
    Cookie c;
    c.name = "session";
    c.value = "s3cr3t";
    c.domain = "127.0.0.1";
    CookieStore::Shared().add(c);
    EXPECT_EQ(Fetch(s.base() + "/echo"), "cookie=session=s3cr3t");
    // Same server under another host name: another site.
    EXPECT_EQ(Fetch("http://localhost:" + std::to_string(port) + "/echo"), "cookie=");
    c.path = "/other";
    c.name = "narrow";
    CookieStore::Shared().add(c);
    EXPECT_EQ(Fetch(s.base() + "/echo"), "cookie=session=s3cr3t");
}

// A request's handle holds the cookies of its host's site only: a redirect to another site finds none of
// that site's, one within the site finds them; what any response sets still comes back to the store.
TEST_F(Cookies, ARequestIsGivenTheCookiesOfItsOwnSiteOnly) {
    HttpTestServer s;
    s.server.Get("/hop", [](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect(req.get_param_value("to"));
    });
    s.server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Set-Cookie", "seen=" + req.get_header_value("Host").substr(0, 3) + "; Path=/set");
        res.set_content("cookie=" + req.get_header_value("Cookie"), "text/plain");
    });
    const std::string port = std::to_string(s.start());
    const auto at = [&](const std::string& host) { return "http://" + host + ":" + port; };
    const auto cookie = [](const char* name, const char* domain) {
        Cookie c;
        c.name = name;
        c.value = "1";
        c.domain = domain;
        return c;
    };
    CookieStore::Shared().addAll({cookie("here", "127.0.0.1"), cookie("there", "localhost"),
                                  cookie("sibling", "a.localhost"), cookie("wide", ".a.localhost")});
    const struct {
        std::string from, to, sent;
    } cases[] = {
        {at("127.0.0.1"), at("127.0.0.1"), "here=1"},
        {at("127.0.0.1"), at("localhost"), ""}, // another site: its cookie stays out of the handle
        {at("localhost"), at("localhost"), "there=1"},
        {at("b.a.localhost"), at("a.localhost"), "sibling=1; wide=1"}, // within the site
        {at("a.localhost"), at("127.0.0.1"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from + " -> " + c.to);
        EXPECT_EQ(Fetch(c.from + "/hop?to=" + c.to + "/echo"), "cookie=" + c.sent);
    }
    // Every cookie the store had is still there, with what the last answers of each site set.
    QStringList names;
    for (const Cookie& c : CookieStore::Shared().list())
        names.append(QString::fromUtf8(c.name + "@" + c.domain + "=" + c.value));
    names.sort();
    EXPECT_EQ(names, QStringList({"here@127.0.0.1=1", "seen@127.0.0.1=127", "seen@a.localhost=a.l",
                                  "seen@localhost=loc", "sibling@a.localhost=1", "there@localhost=1",
                                  "wide@.a.localhost=1"}));
}

TEST_F(Cookies, CookiesTheSiteSetsAreKeptAndDeletionsApplied) {
    HttpTestServer s;
    s.server.Get("/login", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "album_pass=ok; Path=/");
        res.set_content("welcome", "text/plain");
    });
    s.server.Get("/logout", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "album_pass=; Path=/; Max-Age=0");
        res.set_content("bye", "text/plain");
    });
    s.server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("cookie=" + req.get_header_value("Cookie"), "text/plain");
    });
    s.start();
    Fetch(s.base() + "/login");
    const QList<Cookie> stored = CookieStore::Shared().list();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].name, "album_pass");
    EXPECT_EQ(stored[0].domain, "127.0.0.1");
    // Another thread, another handle: the cookie still goes with it.
    std::string seen;
    std::thread other([&] { seen = Fetch(s.base() + "/echo"); });
    other.join();
    EXPECT_EQ(seen, "cookie=album_pass=ok");
    Fetch(s.base() + "/logout");
    EXPECT_TRUE(CookieStore::Shared().list().isEmpty());
    EXPECT_EQ(Fetch(s.base() + "/echo"), "cookie=");
}

TEST_F(Cookies, TheFileIsPrivateAndRoundTrips) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/cookies.txt";
    CookieStore::Shared().setFile(path);
    Cookie a;
    a.name = "a";
    a.value = "1\t2";
    a.domain = ".example.test";
    a.path = "/x";
    a.expiry = 4102444800;
    a.secure = true;
    a.httpOnly = true;
    Cookie b;
    b.name = "b";
    b.value = "v";
    b.domain = "host.test";
    CookieStore::Shared().add(a);
    CookieStore::Shared().add(b);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFile::permissions(path),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    CookieStore::Shared().setFile(QString());
    CookieStore::Shared().clear();
    ASSERT_TRUE(CookieStore::Shared().load(path));
    EXPECT_EQ(CookieStore::Shared().list(), (QList<Cookie>{a, b}));
    EXPECT_TRUE(CookieStore::Shared().remove("a", ".example.test", "/x"));
    EXPECT_EQ(CookieStore::Shared().list(), QList<Cookie>{b});
}

// A batch (an imported cookies.txt) goes in as single adds would, and the file is written once for all of it.
TEST_F(Cookies, ABatchIsAddedAsOneAndSavedOnce) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/cookies.txt";
    CookieStore::Shared().setFile(path);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // A save gives the file its name once: a link where there was none, a rename over an older one.
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_MOVED_TO | IN_CREATE),
              0);

    QList<Cookie> batch;
    for (int i = 0; i < 300; ++i) {
        Cookie c;
        c.name = "c" + QByteArray::number(i);
        c.value = "v";
        c.domain = "host" + QByteArray::number(i % 10) + ".test";
        batch << c;
    }
    batch << batch[0]; // a line given twice replaces itself
    batch.last().value = "newer";
    CookieStore::Shared().addAll(batch);

    int writes = 0;
    alignas(inotify_event) char buffer[16384];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            if (e->len > 0 && QByteArray(e->name) == "cookies.txt") ++writes;
            p += sizeof(inotify_event) + e->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(writes, 1);

    const QList<Cookie> stored = CookieStore::Shared().list();
    EXPECT_EQ(stored.size(), 300);
    EXPECT_EQ(stored[0].value, "newer");
    CookieStore reread;
    ASSERT_TRUE(reread.load(path));
    EXPECT_EQ(reread.list(), stored);
}

// A foreign host floods one response with Set-Cookie lines; the user's login for the photo site survives it,
// goes with the next request, and stays in the file.
TEST_F(Cookies, AFloodFromAnotherHostKeepsTheUsersCookies) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/cookies.txt";
    CookieStore::Shared().setFile(path);
    HttpTestServer s;
    s.server.Get("/flood", [](const httplib::Request&, httplib::Response& res) {
        for (int i = 0; i < 80; ++i)
            res.headers.emplace("Set-Cookie", "junk" + std::to_string(i) + "=x; Path=/");
        res.set_content("picture", "image/jpeg");
    });
    s.server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("cookie=" + req.get_header_value("Cookie"), "text/plain");
    });
    const std::string port = std::to_string(s.start());
    Cookie login;
    login.name = "login";
    login.value = "s3cr3t";
    login.domain = "photo.localhost";
    CookieStore::Shared().add(login);

    for (int round = 0; round < 3; ++round) {
        Fetch("http://foreign.localhost:" + port + "/flood");
        EXPECT_EQ(Fetch("http://photo.localhost:" + port + "/echo"), "cookie=login=s3cr3t") << round;
    }
    const QList<Cookie> stored = CookieStore::Shared().list();
    EXPECT_TRUE(stored.contains(login));
    EXPECT_LE(stored.size(), CookieStore::kMaxPerDomain + 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("photo.localhost\tFALSE\t/\tFALSE\t0\tlogin\ts3cr3t"));
}

TEST_F(Cookies, TheStoreIsBoundedPerDomainAndInTotal) {
    Cookie mine;
    mine.name = "login";
    mine.value = "v";
    mine.domain = "photo.test";
    CookieStore::Shared().add(mine);
    auto flood = [](const QByteArray& domain, int n) {
        for (int i = 0; i < n; ++i) {
            Cookie c;
            c.name = "c" + QByteArray::number(i);
            c.domain = domain;
            CookieStore::Shared().add(c);
        }
    };
    flood("one.test", 500);
    QList<Cookie> stored = CookieStore::Shared().list();
    EXPECT_EQ(stored.size(), 1 + CookieStore::kMaxPerDomain);
    EXPECT_EQ(stored.last().name, "c499"); // the newest stay, the oldest went
    for (int d = 0; d < 40; ++d)
        flood("host" + QByteArray::number(d) + ".test", CookieStore::kMaxPerDomain);
    stored = CookieStore::Shared().list();
    EXPECT_LE(stored.size(), CookieStore::kMaxTotal);
    EXPECT_TRUE(stored.contains(mine));
}

TEST_F(Cookies, OnlyANamedCookieIsRemovedByAResponse) {
    Cookie a, b;
    a.name = "a";
    a.domain = b.domain = "h.test";
    b.name = "b";
    CookieStore::Shared().add(a);
    CookieStore::Shared().add(b);
    // The handle came back empty, but the response only expired "b".
    CookieStore::Shared().merge({a, b}, {}, {"b"});
    EXPECT_EQ(CookieStore::Shared().list(), QList<Cookie>{a});
}

// Cookies of a thousand hosts, one each (pictures on many hosts), never push out the login for the photo site
// or the cookies the user imported: only foreign domains give room, and the store stays bounded by them.
TEST_F(Cookies, ForeignCookiesNeverEvictTheSitesOrTheUsersCookies) {
    Cookie login, imported;
    login.name = "session";
    login.value = "mine";
    login.domain = ".yupoo.com"; // the photo site's domain (NORVALE_SITE_MAIN_HOST's default)
    imported.name = "sid";
    imported.value = "imported";
    imported.domain = "forum.example";
    CookieStore::Shared().add(login);
    CookieStore::Shared().addKept({imported});
    for (int h = 0; h < 1100; ++h) {
        Cookie c;
        c.name = "c";
        c.domain = "host" + QByteArray::number(h) + ".test";
        CookieStore::Shared().add(c);
    }
    const QList<Cookie> stored = CookieStore::Shared().list();
    EXPECT_TRUE(stored.contains(login));
    EXPECT_TRUE(stored.contains(imported));
    EXPECT_EQ(stored.size(), CookieStore::kMaxTotal);
    EXPECT_EQ(stored.last().domain, "host1099.test"); // the newest foreign ones stay, the oldest went
    EXPECT_FALSE(CookieStore::Shared().isForeign("www.yupoo.com"));
    EXPECT_FALSE(CookieStore::Shared().isForeign(".forum.example"));
    EXPECT_TRUE(CookieStore::Shared().isForeign("host5.test"));
}

// The kept domains last beyond the run: they are written as comment lines that other readers of the format
// skip.
TEST_F(Cookies, KeptDomainsAreKeptInTheFile) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/cookies.txt";
    CookieStore::Shared().setFile(path);
    Cookie imported;
    imported.name = "sid";
    imported.domain = "forum.example";
    CookieStore::Shared().addKept({imported});
    CookieStore::Shared().setFile(QString());
    CookieStore::Shared().clear();
    EXPECT_TRUE(CookieStore::Shared().isForeign("forum.example"));
    ASSERT_TRUE(CookieStore::Shared().load(path));
    EXPECT_FALSE(CookieStore::Shared().isForeign("forum.example"));
    EXPECT_EQ(CookieStore::Shared().list(), QList<Cookie>{imported});
}

// Two programs on one data folder (a download running while another imports a login): each writes its own
// changes into the file as the other left it, and reads the other's.
TEST_F(Cookies, TwoProgramsOnOneFileKeepEachOthersChanges) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/cookies.txt";
    const auto cookie = [](const char* name, const char* value) {
        Cookie c;
        c.name = name;
        c.value = value;
        c.domain = "photo.test";
        return c;
    };
    CookieStore downloading, importing;
    downloading.setFile(path);
    downloading.add(cookie("old", "1"));
    importing.load(path);
    importing.setFile(path);
    downloading.add(cookie("fromSite", "2"));  // the other program never read this one
    importing.addKept({cookie("login", "3")}); // nor this one
    downloading.remove("old", "photo.test");
    for (CookieStore* store : {&downloading, &importing}) {
        store->add(cookie("tick", "4")); // any later change brings in the other's
        QStringList names;
        for (const Cookie& c : store->list())
            names << QString::fromLatin1(c.name);
        names.sort();
        EXPECT_EQ(names, (QStringList{"fromSite", "login", "tick"}));
    }
    CookieStore onDisk;
    ASSERT_TRUE(onDisk.load(path));
    EXPECT_EQ(onDisk.list().size(), 3);
}

} // namespace
