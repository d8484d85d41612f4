// Store pages as the site's front wants them asked for: a browser's headers, the home page visited after a
// refusal, the refusal named; the pages a store shows instead of its own; the cookie that opens a locked
// store.
#include "site/SitePages.h"

#include "SiteEnvironment.h"
#include "TestServers.h"
#include "base/Config.h"
#include "net/CookieStore.h"
#include "net/PageLimits.h"
#include "site/StoreAddress.h"
#include "site/StoreHeaders.h"
#include "site/StoreLock.h"
#include "site/StoreMarkup.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>

#include <mutex>
#include <thread>

namespace {

// A page that stays above the page size minimum however it is compressed.
std::string Page() {
    // A fixed seed gives the same text on every run, and letters this irregular leave a compressor
    // little to remove. Unsigned arithmetic wraps by definition, so the growing product is
    // harmless. The first letter is 'a', since 2014 >> 16 is 0, and the loop ends at exactly 600
    // letters.
    std::string body;
    for (uint32_t x = 2014; body.size() < 600; x = x * 1103515245u + 12345u)
        body += char('a' + (x >> 16) % 26);
    return "<html><head><title>Home</title></head><body>" + body + "</body></html>";
}
const std::string kPage = Page();

// A store front on 127.0.0.1: "/" sets the visit cookie; "/albums" is refused (567) while refuse says so.
struct Front {
    HttpTestServer server;
    // Guards paths and lastHeaders, which the server's threads write while the test's own threads
    // may read them.
    std::mutex lock;
    std::vector<std::string> paths;
    // Overwritten by each request, so after a fetch it holds the headers of the last try, not
    // those of the refused one.
    httplib::Headers lastHeaders;
    // Left empty, it refuses nothing. It is asked anew for each "/albums" request, so its answer
    // can depend on the cookies that request carries.
    std::function<bool(const httplib::Request&)> refuse;

    Front() {
        server.server.Get("/", [this](const httplib::Request& req, httplib::Response& res) {
            note(req);
            res.set_header("Set-Cookie", "visit=1; Path=/");
            res.set_content(kPage, "text/html");
        });
        server.server.Get("/albums", [this](const httplib::Request& req, httplib::Response& res) {
            // Noted before the refusal is decided, so refused tries are counted in paths too.
            note(req);
            if (refuse && refuse(req)) {
                res.status = 567;
                res.set_content("refused", "text/plain");
                return;
            }
            res.set_content(kPage, "text/html");
        });
        server.start();
    }
    void note(const httplib::Request& req) {
        std::lock_guard guard(lock);
        // The path comes without its query: "/albums?page=1" is recorded as "/albums".
        paths.push_back(req.path);
        lastHeaders = req.headers;
    }
    QString url(const std::string& path) const { return QString::fromStdString(server.base() + path); }
};

class StorePages : public ::testing::Test {
protected:
    // The cookie store is shared by the whole process. A visit cookie left by an earlier test
    // would let the first request through and hide the refusal.
    void SetUp() override { CookieStore::Shared().clear(); }
    void TearDown() override {
        CookieStore::Shared().clear();
        qunsetenv("NORVALE_STORE_USER_AGENT");
    }
};

TEST_F(StorePages, ABrowsersHeadersAndAVisitToTheHomePageAfterARefusal) {
    Front front;
    // Refuses until the request carries the cookie that only "/" sets. The first "/albums" gets
    // 567, the visit brings visit=1, and the second "/albums" is answered, which gives the three
    // paths expected below.
    front.refuse = [](const httplib::Request& req) {
        return req.get_header_value("Cookie").find("visit=1") == std::string::npos;
    };
    FetchRequest req = SitePageRequest(nullptr, {});
    QString text, failure;
    // Passed both as the page and as its referrer, which is why the Referer header is expected to
    // equal it.
    const QString url = front.url("/albums?page=1");
    ASSERT_TRUE(FetchStorePage(req, url, url, text, failure)) << failure.toStdString();
    EXPECT_EQ(text.toStdString(), kPage);
    EXPECT_EQ(front.paths, (std::vector<std::string>{"/albums", "/", "/albums"}));

    const httplib::Headers& h = front.lastHeaders;
    const auto value = [&](const char* name) {
        const auto it = h.find(name);
        return it == h.end() ? std::string("<none>") : it->second;
    };
    EXPECT_EQ(value("User-Agent"), Config::StoreUserAgent().toStdString());
    EXPECT_NE(value("User-Agent").find("Chrome/1"), std::string::npos);
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(value("Accept").rfind("text/html,", 0), 0u) << value("Accept");
    EXPECT_EQ(value("Accept-Language"), "zh-CN,zh;q=0.9,en;q=0.8");
    EXPECT_EQ(value("Upgrade-Insecure-Requests"), "1");
    EXPECT_EQ(value("Referer"), url.toStdString());
    EXPECT_EQ(value("Cookie"), "visit=1");
}

// Refused every time: one visit, three more tries, and the cause says what happened; a stop ends the tries.
TEST_F(StorePages, StillRefusedIsNamedAndAStopEndsTheTries) {
    Front front;
    front.refuse = [](const httplib::Request&) { return true; };
    FetchRequest req = SitePageRequest(nullptr, {});
    QString text, failure;
    EXPECT_FALSE(FetchStorePage(req, front.url("/albums"), QString(), text, failure));
    EXPECT_EQ(front.paths, (std::vector<std::string>{"/albums", "/", "/albums", "/albums", "/albums"}));
    EXPECT_EQ(failure,
              QString("127.0.0.1:%1: HTTP 567: the site refused the request").arg(front.server.port()));
    // Cuts off the host. The colon before the port has no space after it, so the first ": " is the
    // one behind the port, and "HTTP 567: the site refused the request" remains.
    EXPECT_EQ(failure.section(": ", 1), StoreRefusedText());

    front.paths.clear();
    // The request is given the address of this flag and the flag is set while the fetch runs, so
    // it must outlive the fetch.
    std::atomic<uint8_t> stop{0};
    FetchRequest stoppable = SitePageRequest(&stop, {});
    // The fetch blocks this thread, so another one has to set the stop. It waits for two recorded
    // paths, the refusal and the home visit, so that the stop falls between the visit and the next
    // "/albums". The lock is let go before each sleep, or the handlers could not record anything.
    std::thread stopper([&] {
        while (true) {
            {
                std::lock_guard guard(front.lock);
                if (front.paths.size() >= 2) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        stop = 1;
    });
    EXPECT_FALSE(FetchStorePage(stoppable, front.url("/albums"), QString(), text, failure));
    stopper.join();
    EXPECT_EQ(front.paths, (std::vector<std::string>{"/albums", "/"})); // no try after the stop
}

// The page a site sends with an error status stays readable: it may say why.
TEST_F(StorePages, AnErrorPageIsKeptBesideTheFailure) {
    HttpTestServer s;
    s.server.Get("/albums/1", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("<html><body><main class=\"notfound__main\"><p>\xE8\xAF\xA5\xE7\x9B\xB8\xE5\x86\x8C"
                        "\xE5\xB7\xB2\xE4\xB8\x8D\xE5\xAD\x98\xE5\x9C\xA8</p></main></body></html>",
                        "text/html; charset=utf-8");
    });
    s.start();
    FetchRequest req = SitePageRequest(nullptr, {});
    QString text, failure;
    // The fetch reports failure and still fills text: the caller needs the page to tell a removed
    // album from some other 404.
    EXPECT_FALSE(
        FetchStorePage(req, QString::fromStdString(s.base() + "/albums/1"), QString(), text, failure));
    EXPECT_TRUE(failure.endsWith(": HTTP 404")) << failure.toStdString();
    EXPECT_TRUE(IsRemovedAlbumPage(text)) << text.toStdString();
}

// A small compressed page that would expand past the page limit fails, and says so: not "an empty page".
TEST_F(StorePages, ACompressedPageTooLargeWhenExpandedIsNamed) {
    // Twice the limit once expanded, yet a single repeated character compresses to a tiny fraction
    // of that, so only a check made on the expanded size can catch it. The cast comes before the
    // doubling so that the product is computed as size_t. Declared before the server, whose
    // handler refers to it, so it is destroyed after it.
    const std::string bomb = Gzip(std::string(size_t(MAX_PAGE_BYTES) * 2, '<'));
    HttpTestServer s;
    s.server.Get("/albums", [&](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Encoding", "gzip");
        res.set_content(bomb, "application/octet-stream"); // a type the test server never compresses again
    });
    s.start();
    FetchRequest req = SitePageRequest(nullptr, {});
    // One try without a pause: the failure checked is that of the first answer, and the test does
    // not wait for repeats.
    req.attempts = 1;
    req.retryPauseSec = 0;
    QString text, failure;
    EXPECT_FALSE(FetchStorePage(req, QString::fromStdString(s.base() + "/albums"), QString(), text, failure));
    EXPECT_TRUE(failure.endsWith("larger than 8 MB when expanded")) << failure.toStdString();
}

TEST_F(StorePages, TheAgentIsOneLineAndCanBeSet) {
    // The array is built before the loop sets the variable, so the first case compares an empty
    // value with the agent in force beforehand. The last case shows that line breaks are removed
    // and the rest is kept: "Agent\r\nX-Injected: 1" becomes one line, not a second header.
    struct Case {
        QByteArray env;
        QString agent;
    } cases[] = {
        {"", Config::StoreUserAgent()},
        {"Mozilla/5.0 (X11; Linux x86_64) Firefox/133.0", "Mozilla/5.0 (X11; Linux x86_64) Firefox/133.0"},
        {"Agent\r\nX-Injected: 1", "AgentX-Injected: 1"},
    };
    for (const Case& c : cases) {
        qputenv("NORVALE_STORE_USER_AGENT", c.env);
        EXPECT_EQ(Config::StoreUserAgent(), c.agent);
        const QStringList lines = StorePictureHeaders("http://s/albums/1?uid=1").split("\r\n");
        EXPECT_EQ(lines.first(), "User-Agent: " + c.agent);
        // The injected text may appear once, inside the User-Agent line itself. A second line
        // holding it, or one of its own, would fail this check or the one above.
        EXPECT_EQ(lines.filter("X-Injected").size(), c.env.contains("X-Injected") ? 1 : 0);
        EXPECT_TRUE(lines.contains("Referer: http://s/albums/1?uid=1"));
        EXPECT_TRUE(lines.contains("Accept-Language: zh-CN,zh;q=0.9,en;q=0.8"));
        EXPECT_TRUE(lines.filter("Accept-Encoding").isEmpty()); // a picture is kept as its bytes arrive
        EXPECT_TRUE(lines.filter(QRegularExpression("^Accept: image/")).size() == 1);
    }
}

TEST(StoreMarkup, PagesAStoreShowsInsteadOfItsOwn) {
    // Each page is paired with the answers of the three checks. The near misses matter most: a
    // class name that stands only in a style sheet or in visible text does not count, nor does the
    // suspension wording in a paragraph under another title, or in the title of a page that shows
    // the store's own albums.
    struct Case {
        const char* html;
        bool lock, suspended, removed;
    } cases[] = {
        {R"(<div class="indexlock__main"><div>主页已加密，请输入密码</div><input id="indexlock__input" type="password">
            <div class="indexlock__error">密码错误</div><label>记住7天</label></div>)",
         true, false, false},
        {R"(<form class="x"><input type="password" id="indexlock__input"></form>)", true, false, false},
        {R"(<style>.indexlock__main{color:red}</style><div class="album__main">a</div>)", false, false,
         false},
        {R"(<html><head><title>该店铺暂停访问 | Yupoo</title></head><body></body></html>)", false, true,
         false},
        {R"(<html><head><title>暂停访问</title></head></html>)", false, true, false},
        {R"(<html><head><title>Home | s</title></head><body><p>暂停访问</p></body></html>)", false, false,
         false},
        {R"(<html><body><div class="suspend__main"><p>该店铺暂停访问</p></div></body></html>)", false, true,
         false},
        // An album of the store titled so: its page and a list page that shows it are the store's own.
        {R"(<html><head><title>暂停访问 | s | Yupoo</title></head><body><div class="showalbumheader__main">
            <h2 class="showalbumheader__gallerytitle">暂停访问</h2></div></body></html>)",
         false, false, false},
        {R"(<html><head><title>暂停访问 | s</title></head><body><a class="album__main" title="暂停访问"
            href="/albums/1?uid=1">x</a></body></html>)",
         false, false, false},
        {R"(<main class="notfound__main"><p>该相册已不存在</p></main>)", false, false, true},
        {R"(<div class="album__title">notfound__main</div>)", false, false, false},
    };
    // All three checks run on every page, so a page recognised by one must also be turned down by
    // the other two.
    for (const Case& c : cases) {
        const QString html = QString::fromUtf8(c.html);
        EXPECT_EQ(HasLockForm(html), c.lock) << c.html;
        EXPECT_EQ(IsSuspendedStorePage(html), c.suspended) << c.html;
        EXPECT_EQ(IsRemovedAlbumPage(html), c.removed) << c.html;
    }
}

TEST(StoreLock, TheCookieHoldsThePasswordSafelyForTheStoresHostOnly) {
    // The value is percent-encoded from UTF-8 bytes: a space becomes %20, ";" would end the cookie
    // and becomes %3B, and the two Chinese characters become six escapes. "%" is itself escaped,
    // so "50%" gives "50%25" and cannot be mistaken for the start of an escape.
    struct Case {
        QString password;
        QByteArray value;
    } cases[] = {
        {"1234", "1234"},
        {"a b;c", "a%20b%3Bc"},
        {"50%", "50%25"},
        {QString::fromUtf16(u"密码"), "%E5%AF%86%E7%A0%81"},
        {"tab\there\nnext\tline", "tab%09here%0Anext%09line"},
        {"\"quoted\",\\", "%22quoted%22%2C%5C"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoreLockCookieValue(c.password), c.value) << c.password.toStdString();

    // This test has no fixture to empty the shared store, and the count of one below depends on it
    // being empty.
    CookieStore::Shared().clear();
    SiteEnvironment environment;
    // Set before the address is parsed, so that demo.x.localhost:8123 can be taken as a store on
    // this host. The port is part of the host here but not of the cookie's domain.
    environment.setAltHost("x.localhost:8123");
    StoreAddress store;
    ASSERT_TRUE(ParseStoreAddress("http://demo.x.localhost:8123/albums", store));
    SetStoreLockCookie(store, "a b");
    // Asserted, not just expected, because first() on an empty list is undefined.
    ASSERT_EQ(CookieStore::Shared().list().size(), 1);
    const Cookie c = CookieStore::Shared().list().first();
    EXPECT_EQ(c.name, "indexlockcode");
    EXPECT_EQ(c.value, "a%20b");
    EXPECT_EQ(c.domain, "demo.x.localhost"); // no leading dot: this host only
    const qint64 week = qint64(STORE_LOCK_COOKIE_DAYS) * 24 * 3600;
    // A minute's tolerance covers the time that passes between setting the cookie and reading the
    // clock here.
    EXPECT_NEAR(double(c.expiry), double(QDateTime::currentSecsSinceEpoch() + week), 60.0);
    // Seven fields are parted by six tabs; a raw tab in the value would shift the fields after it.
    EXPECT_EQ(c.toNetscapeLine().count('\t'), 6); // one line of the cookie file, whatever the password
    DropStoreLockCookie(store);
    EXPECT_TRUE(CookieStore::Shared().list().isEmpty());
}

// An album page without its header (a lock form) still names the album, from the page's title.
TEST(StoreMarkup, AnAlbumNamedByThePageTitleWhenTheHeaderIsMissing) {
    const struct {
        const char* html;
        QString name;
    } cases[] = {
        {"<title>Scarf 70 | Demo Store</title><form class=\"indexlock__main\"></form>", "Scarf 70"},
        {"<title>A | B | Demo Store</title>", "A | B"},
        {"<title>Demo Store</title>", ""},
        {"<p>no title</p>", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoreAlbumDocumentTitle(QString::fromUtf8(c.html)), c.name) << c.html;
}

} // namespace
