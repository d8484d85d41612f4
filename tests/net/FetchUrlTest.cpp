/*
 * Runs FetchUrl against servers on the loopback interface and checks the FetchResult it hands
 * back, along with what the server saw of the request. HttpTestServer answers through routes
 * registered before start(), while RawServer gives each connection to a lambda that writes the
 * bytes itself, so an answer can stall, trickle or stay away. Page requests come from PageRequest,
 * and a test then sets the fields it is about. FetchUrl leaves a compressed body as received, and
 * ResponseToText is the later step that inflates it and cuts it at the stop marker.
 */
#include "net/HostLookup.h"
#include "net/HttpFetch.h"
#include "net/ResponseText.h"

#include "TestServers.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <future>
#include <mutex>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono;

// The empty second argument is the target path: without one the body stays in memory, in
// FetchResult::body. The pause between tries is set to zero so that tests which fail on purpose
// end quickly; a test about pauses must set it again.
FetchRequest PageRequest(const std::string& url, int timeoutMs = 5000) {
    FetchRequest r(QString::fromStdString(url), QString(), timeoutMs);
    r.retryPauseSec = 0;
    return r;
}

TEST(FetchUrl, AnnouncedLengthBelowMinimumIsRejectedBeforeTheBody) {
    RawServer server([](RawConnection& c) {
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(1000, 'x'));
    });
    FetchRequest req = PageRequest(server.base() + "/");
    req.minSizeKb = 1; // 1000 < 1024
    FetchResult resp;
    EXPECT_FALSE((resp = FetchUrl(req)).ok());
    // The server does send all 1000 bytes, so an empty body shows that the announced length alone
    // decided. The headers are kept even though the body was turned down.
    EXPECT_TRUE(resp.body.isEmpty());
    EXPECT_TRUE(resp.rawHeaders.contains("Content-Length: 1000"));
}

TEST(FetchUrl, WithoutLimitsAnEmptyBodyPasses) {
    HttpTestServer s;
    s.server.Get("/empty",
                 [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    s.start();
    // The size limits stay at their defaults here, under which a 200 answer with no bytes is a
    // success.
    FetchRequest req = PageRequest(s.base() + "/empty");
    FetchResult resp;
    EXPECT_TRUE((resp = FetchUrl(req)).ok());
    EXPECT_TRUE(resp.body.isEmpty());
    EXPECT_EQ(resp.httpCode, 200);
}

TEST(FetchUrl, StopMarkerCutsAPlainBodyAndStopsReading) {
    // The server never finishes the body: only a reader that stops at the marker returns in time.
    RawServer server([](RawConnection& c) {
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n<p>albums</p><div id=\"footer\">tail");
        c.pause(60000);
    });
    // The 30 s limit is shorter than the server's 60 s pause, so a reader that waited for the
    // missing bytes would fail the fetch and trip the ASSERT below.
    FetchRequest req = PageRequest(server.base() + "/", 30000);
    req.stopMarker = "id=\"footer\">";
    FetchResult resp;
    ASSERT_TRUE((resp = FetchUrl(req)).ok());
    // The cut falls right before the marker, so the opening of its tag stays. Ending far short of
    // the announced 100000 bytes still counts as success, because the reader chose to stop.
    EXPECT_EQ(resp.body, "<p>albums</p><div ");
    EXPECT_EQ(ResponseToText(resp, TEXT_INFLATE | TEXT_UTF8), "<p>albums</p><div ");
}

// The marker's text can't be found in compressed bytes, so FetchUrl has to read to the end.
// ResponseToText inflates first and cuts afterwards; it is given only the result, which therefore
// has to carry the marker over from the request.
TEST(FetchUrl, GzipBodyIsReadWholeAndCutOnlyByResponseToText) {
    const std::string gz = Gzip("<p>albums</p><div id=\"footer\">tail");
    RawServer server([gz](RawConnection& c) {
        c.send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " + std::to_string(gz.size()) +
               "\r\n\r\n" + gz);
    });
    FetchRequest req = PageRequest(server.base() + "/");
    req.stopMarker = "id=\"footer\">";
    FetchResult resp;
    ASSERT_TRUE((resp = FetchUrl(req)).ok());
    EXPECT_TRUE(resp.gzipped);
    EXPECT_EQ(resp.body, QByteArray::fromStdString(gz));
    EXPECT_EQ(ResponseToText(resp, TEXT_INFLATE | TEXT_UTF8), "<p>albums</p><div ");
}

TEST(FetchUrl, MinBodyLengthIsExclusiveAndRetried) {
    HttpTestServer s;
    std::atomic<int> hits{0};
    // The number in the path sets the length of the body, so one route serves both sides of the
    // limit. The counter is atomic because the handler runs on a server thread.
    s.server.Get(R"(/len/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        ++hits;
        res.set_content(std::string(std::stoul(req.matches[1]), 'a'), "text/html");
    });
    s.start();
    FetchRequest req = PageRequest(s.base() + "/len/100");
    // A body must be longer than the minimum: 100 bytes against 100 is too short and uses up all
    // three tries, while 101 passes on the first.
    req.minBodyLength = 100;
    req.attempts = 3;
    FetchResult resp;
    EXPECT_FALSE((resp = FetchUrl(req)).ok());
    EXPECT_EQ(hits.load(), 3);
    EXPECT_EQ(resp.body.size(), 100); // the last try's body stays

    // Counting starts again from zero, so the next count shows that a success ends the tries
    // although three are still allowed.
    hits = 0;
    req.url = QString::fromStdString(s.base() + "/len/101");
    EXPECT_TRUE((resp = FetchUrl(req)).ok());
    EXPECT_EQ(hits.load(), 1);
}

TEST(FetchUrl, GzipBodyIsInflatedForTheMinimumOnlyWithCacheWrite) {
    const std::string plain(300, 'p');
    const std::string gz = Gzip(plain); // far below 100 bytes compressed
    HttpTestServer s;
    s.server.Get("/gz", [&](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Encoding", "gzip");
        res.set_content(gz, "text/html");
    });
    s.start();
    // Guards the premise of the test: if the compressed form were longer than 100 bytes, the first
    // fetch would pass without inflating anything.
    ASSERT_LT(gz.size(), 100u);
    FetchRequest req = PageRequest(s.base() + "/gz");
    req.minBodyLength = 100;
    FetchResult resp;
    EXPECT_FALSE((resp = FetchUrl(req)).ok());
    // Same request, other measure: the flag compares the inflated 300 bytes with the minimum of
    // 100, where the call before compared the compressed size.
    EXPECT_TRUE((resp = FetchUrl(req, FETCH_MEASURE_INFLATED)).ok());
}

TEST(FetchUrl, TriesAndPausesAgainstAClosedPort) {
    // Loopback refuses a closed port at once, so nearly all the time measured is pauses. Two tries
    // with 1 s after each make 2000 ms, and the check for 1900 leaves some slack for timers.
    FetchRequest req = PageRequest("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/");
    req.attempts = 2;
    req.retryPauseSec = 1;
    FetchResult resp;
    const auto start = steady_clock::now();
    EXPECT_FALSE((resp = FetchUrl(req)).ok());
    // Two pauses, the one after the last try included.
    EXPECT_GE(duration_cast<milliseconds>(steady_clock::now() - start).count(), 1900);
}

TEST(FetchUrl, NoAttemptsAndUnsplittableAddressesMakeNoRequest) {
    HttpTestServer s;
    std::atomic<int> hits{0};
    s.server.Get("/", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content("x", "text/plain");
    });
    s.start();
    FetchRequest req = PageRequest(s.base() + "/");
    req.attempts = 0;
    FetchResult resp;
    EXPECT_FALSE((resp = FetchUrl(req)).ok());
    FetchRequest bad = PageRequest("not an address");
    EXPECT_FALSE((resp = FetchUrl(bad)).ok());
    // The address points at the running server, so only the scheme can keep the request from
    // reaching it and raising the counter.
    FetchRequest other = PageRequest("ftp://127.0.0.1:" + std::to_string(s.port()) + "/");
    EXPECT_FALSE((resp = FetchUrl(other)).ok());
    EXPECT_EQ(hits.load(), 0);
}

TEST(FetchUrl, ErrorPagesPassWithoutStatusCheck) {
    HttpTestServer s;
    s.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content(std::string(5000, 'n'), "text/html");
    });
    s.start();
    FetchRequest req = PageRequest(s.base() + "/missing");
    // The 5000 byte page clears this minimum, which leaves the 404 as the one thing that could
    // fail the fetch. Without failStatusFrom it does not.
    req.minBodyLength = 100;
    FetchResult resp;
    EXPECT_TRUE((resp = FetchUrl(req)).ok());
    EXPECT_EQ(resp.httpCode, 404);
    EXPECT_EQ(resp.body.size(), 5000);
}

TEST(FetchUrl, SendsUserAgentAndHeaderBlockAndFollowsRedirects) {
    HttpTestServer s;
    std::string agent, referer, encoding;
    s.server.Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new"); });
    // The headers are captured at the redirect's target, so the checks below prove that the agent
    // and the header block are sent again on the second request.
    s.server.Get("/new", [&](const httplib::Request& req, httplib::Response& res) {
        agent = req.get_header_value("User-Agent");
        referer = req.get_header_value("Referer");
        encoding = req.get_header_value("Accept-Encoding");
        res.set_header("X-Final", "yes");
        res.set_content("final page", "text/html");
    });
    s.start();
    FetchRequest req = PageRequest(s.base() + "/old");
    // Lines in the block are separated by CRLF, and the last one needs none.
    req.headers = "Accept-Encoding: gzip, deflate\r\nReferer: http://example.test/a";
    FetchResult resp;
    ASSERT_TRUE((resp = FetchUrl(req)).ok());
    EXPECT_EQ(agent, "Mozilla/5.0 (Windows NT 5.1) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/44.0.12.87 "
                     "Safari/537.36");
    EXPECT_EQ(referer, "http://example.test/a");
    EXPECT_EQ(encoding, "gzip, deflate");
    EXPECT_TRUE(resp.gzipped); // the server compressed it because we accept gzip
    EXPECT_EQ(ResponseToText(resp, TEXT_INFLATE | TEXT_UTF8), "final page");
    // Only the last answer's headers are kept: they start with the 200, and the Location line of
    // the redirect before it is gone.
    EXPECT_TRUE(resp.rawHeaders.startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(resp.rawHeaders.contains("X-Final: yes"));
    EXPECT_FALSE(resp.rawHeaders.contains("Location"));
    EXPECT_TRUE(resp.rawHeaders.endsWith("\r\n"));
}

// What a fetch returns says how it ended: a failure whatever the last try made of its answer (a page too
// short, a busy answer after its waits), a refusal by size apart from failures, and where the redirects
// ended.
TEST(FetchUrl, TheResultSaysHowTheFetchEnded) {
    HttpTestServer s;
    s.server.Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/page"); });
    s.server.Get("/page", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(200, 'p'), "text/html");
    });
    s.server.Get("/busy", [](const httplib::Request&, httplib::Response& res) {
        res.status = 429;
        // A wait of zero seconds lets the fetch go through its busy waits without slowing the
        // test.
        res.set_header("Retry-After", "0");
        res.set_content("slow down", "text/plain");
    });
    s.server.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such page", "text/html");
    });
    s.start();
    // Each row sets the limits and the expected end. The page has 200 bytes: a minBodyLength of
    // 500 makes each try a failure, while a minSizeKb of 1 (1024 bytes) gives Refused. The status
    // code and final address are expected in every row, failures included.
    const struct {
        const char* path;
        uint32_t minBodyLength, minSizeKb;
        int32_t failStatusFrom;
        FetchStatus status;
        long httpCode;
        const char* finalPath;
    } cases[] = {
        {"/old", 0, 0, 0, FetchStatus::Ok, 200, "/page"},
        {"/old", 500, 0, 0, FetchStatus::Failed, 200, "/page"}, // every try too short
        {"/page", 0, 1, 0, FetchStatus::Refused, 200, "/page"},
        {"/busy", 0, 0, 0, FetchStatus::Failed, 429, "/busy"}, // an answer to any status, but busy to the end
        {"/gone", 0, 0, 0, FetchStatus::Ok, 404, "/gone"},
        {"/gone", 0, 0, 400, FetchStatus::Failed, 404, "/gone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(int(c.status)));
        FetchRequest req = PageRequest(s.base() + c.path);
        req.attempts = 2;
        req.minBodyLength = c.minBodyLength;
        req.minSizeKb = c.minSizeKb;
        req.failStatusFrom = c.failStatusFrom;
        const FetchResult r = FetchUrl(req);
        EXPECT_EQ(int(r.status), int(c.status));
        EXPECT_EQ(r.ok(), c.status == FetchStatus::Ok);
        EXPECT_EQ(r.httpCode, c.httpCode);
        EXPECT_EQ(r.finalAddress.toStdString(), s.base() + c.finalPath);
        if (c.status == FetchStatus::Ok) {
            EXPECT_EQ(r.bytes, r.body.size());
        }
    }
}

TEST(FetchUrl, ARedirectLoopFails) {
    HttpTestServer s;
    // The route points at itself, so no answer ever brings a page, and the fetch must give up
    // following by itself for the test to end.
    s.server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    s.start();
    FetchRequest req = PageRequest(s.base() + "/loop");
    FetchResult resp;
    EXPECT_FALSE((resp = FetchUrl(req)).ok());
}

TEST(FetchUrl, AStalledBodyFailsWhileASlowSteadyOneSucceeds) {
    RawServer server([](RawConnection& c) {
        if (c.head().find("/stall") != std::string::npos) {
            c.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
            c.pause(60000);
            return;
        }
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\n");
        for (char ch : std::string("abcdefgh")) {
            if (!c.pause(350)) return;
            c.send(std::string(1, ch));
        }
    });
    // The 1000 ms limit applies to silence, not to the whole transfer. The stalled server falls
    // silent after 10 of 100 bytes and fails, but those 10 bytes stay in the body.
    FetchRequest stall = PageRequest(server.base() + "/stall", 1000);
    FetchResult resp;
    EXPECT_FALSE((resp = FetchUrl(stall)).ok());
    EXPECT_EQ(resp.body, "0123456789");

    // 2.8 s in all, never more than 0.35 s without data.
    FetchRequest slow = PageRequest(server.base() + "/slow", 1000);
    EXPECT_TRUE((resp = FetchUrl(slow)).ok());
    EXPECT_EQ(resp.body, "abcdefgh");
}

TEST(FetchUrl, AServerThatNeverAnswersFailsAfterTheConnectTimeout) {
    RawServer server([](RawConnection& c) { c.pause(60000); });
    FetchRequest req = PageRequest(server.base() + "/", 60000);
    // The connection is accepted but nothing is ever sent. The idle limit is 60 s, so it is the
    // connect limit that has to cover the wait for the first answer.
    req.connectTimeoutMs = 1000;
    FetchResult resp;
    EXPECT_FALSE((resp = FetchUrl(req)).ok());
    EXPECT_TRUE(resp.rawHeaders.isEmpty());
}

TEST(FetchUrl, AnAbortFlagEndsATransferInFlightAndFurtherTries) {
    // These are declared before the server, whose handler refers to them, so that they are
    // destroyed after it.
    std::promise<void> started;
    std::future<void> inFlight = started.get_future();
    std::once_flag once;
    RawServer server([&](RawConnection& c) {
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n01234");
        // A further connection would set the promise a second time, which throws, so call_once
        // keeps that from hiding the real failure: the connection count checked at the end.
        std::call_once(once, [&] { started.set_value(); }); // part of the body is on its way, never the rest
        c.pause(60000);
    });
    std::atomic<uint8_t> abort{0};
    FetchRequest req = PageRequest(server.base() + "/", 60000);
    req.attempts = 4;
    req.retryPauseSec = 30;
    req.abortFlag = &abort;
    std::thread stopper([&] {
        inFlight.wait();
        abort = 1;
    });
    FetchResult resp;
    EXPECT_FALSE((resp = FetchUrl(req)).ok()); // would take minutes without the flag
    // The thread must be joined before it goes out of scope, since destroying a joinable
    // std::thread ends the program.
    stopper.join();
    // Four tries were allowed, so a single connection shows that the flag also stopped the ones
    // still to come.
    EXPECT_EQ(server.connections(), 1);
}

TEST(FetchUrl, SequentialCallsOnOneThreadReuseTheConnection) {
    HttpTestServer s;
    std::mutex lock;
    std::set<int> ports;
    s.server.Get("/p", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard guard(lock);
        // The client's port identifies its connection: three requests that leave one port in the
        // set came over the same one.
        ports.insert(req.remote_port);
        res.set_content(std::string(200, 'x'), "text/html");
    });
    s.start();
    FetchRequest req = PageRequest(s.base() + "/p");
    FetchResult resp;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE((resp = FetchUrl(req)).ok());
    EXPECT_EQ(ports.size(), 1u);
}

TEST(ResolveHostAddress, LoopbackAndUnknown) {
    EXPECT_EQ(ResolveHostAddress("127.0.0.1"), "127.0.0.1");
    // The .invalid domain is reserved and never assigned, so this name fails to resolve on any
    // properly set up machine.
    EXPECT_EQ(ResolveHostAddress("no-such-host.invalid"), "");
}

// A small compressed page can inflate to gigabytes, and a page can be endless: both fail like any failed
// page, with memory bounded by the page cap. Pictures stream to files and keep their full size.
TEST(FetchUrl, PagesAreCappedPicturesAreNot) {
    // Inflates to four times the page cap, yet repeated characters compress so well that the raw
    // body stays far below it. The other body exceeds the cap by 1 MiB as it is.
    const std::string bomb = Gzip(std::string(size_t(MAX_PAGE_BYTES) * 4, '<'));
    const std::string huge(size_t(MAX_PAGE_BYTES) + (1 << 20), 'h');
    HttpTestServer s;
    s.server.Get("/bomb", [&](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Encoding", "gzip");
        res.set_content(bomb, "text/html");
    });
    s.server.Get("/endless", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/html", [&](size_t, httplib::DataSink& sink) {
            return sink.write(huge.data(), 1 << 20); // never ends by itself
        });
    });
    s.server.Get("/big.jpg", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(huge, "image/jpeg");
    });
    s.start();

    FetchRequest bombReq = PageRequest(s.base() + "/bomb");
    FetchResult bombResp;
    ASSERT_TRUE((bombResp = FetchUrl(bombReq)).ok()); // the raw body is small
    // A page that inflates past the cap yields no text at all, not a shortened page.
    EXPECT_TRUE(ResponseToText(bombResp, TEXT_INFLATE | TEXT_UTF8).isEmpty());
    bombReq.minBodyLength = 100; // the length test inflates too, within the cap
    EXPECT_FALSE((bombResp = FetchUrl(bombReq, FETCH_MEASURE_INFLATED)).ok());

    FetchRequest endless = PageRequest(s.base() + "/endless", 30000);
    FetchResult endlessResp;
    EXPECT_FALSE((endlessResp = FetchUrl(endless)).ok());
    // The body may run over the cap by up to 1 MiB, since the limit can only be noticed once a
    // block has arrived.
    EXPECT_LE(endlessResp.body.size(), MAX_PAGE_BYTES + (1 << 20));
    EXPECT_TRUE(endlessResp.error.contains("larger than")) << endlessResp.error.toStdString();

    QTemporaryDir dir;
    // A target path makes this a download to a file, so the page cap does not apply even though
    // the body is larger than it.
    FetchRequest picture(QString::fromStdString(s.base() + "/big.jpg"), dir.path() + "/big.jpg", 30000);
    FetchResult pictureResp;
    EXPECT_TRUE((pictureResp = FetchUrl(picture, FETCH_MEASURE_INFLATED)).ok());
    EXPECT_EQ(QFileInfo(dir.path() + "/big.jpg").size(), qint64(huge.size()));
}

// A page that trickles a byte now and then never trips the idle limit; the overall limit ends it.
TEST(FetchUrl, APageHasAnOverallTimeLimit) {
    RawServer server([](RawConnection& c) {
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
        while (c.send("x") && c.pause(200)) {
        }
    });
    // Gaps of 200 ms stay well below the 1000 ms idle limit, so only the overall limit of 1500 ms
    // can end this fetch, after about eight bytes.
    FetchRequest req = PageRequest(server.base() + "/", 1000);
    req.totalTimeoutMs = 1500;
    FetchResult resp;
    EXPECT_FALSE((resp = FetchUrl(req)).ok()); // without the limit: 100000 bytes at five a second
    EXPECT_TRUE(resp.error.contains("Timeout")) << resp.error.toStdString();
}

} // namespace
