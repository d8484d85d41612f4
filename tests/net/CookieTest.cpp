#include "net/CookieStore.h"
#include "net/URLSource2.h"

#include "TestServers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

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
    ST_URLREQUEST req(QString::fromStdString(url), QString(), 5000);
    ST_URLRESPONSE resp;
    EXPECT_TRUE(FetchUrl(req, resp, 0)) << url;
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

} // namespace
