// A busy site (429, 503) is waited for as it asks, a refusing one (567) too; final statuses end a request at
// once.
#include "net/HttpFetch.h"

#include "TestServers.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

#include <future>
#include <mutex>
#include <thread>

namespace {

TEST(BusySite, WaitSecondsFromRetryAfterOrBackingOff) {
    // An HTTP date: the RFC 2822 form with "GMT".
    const QString soon =
        QDateTime::currentDateTimeUtc().addSecs(30).toString("ddd, dd MMM yyyy hh:mm:ss") + " GMT";
    struct Case {
        QString headers;
        int waited;
        int low, high;
    } cases[] = {
        {"HTTP/1.1 429 x\r\nRetry-After: 5\r\n\r\n", 0, 5, 5},
        {"HTTP/1.1 429 x\r\nretry-after:  0\r\n\r\n", 3, 0, 0},
        {"HTTP/1.1 503 x\r\nRetry-After: 86400\r\n\r\n", 0, BUSY_WAIT_CAP_SEC, BUSY_WAIT_CAP_SEC},
        {"HTTP/1.1 503 x\r\nRetry-After: " + soon + "\r\n\r\n", 0, 25, 30},
        {"HTTP/1.1 503 x\r\nRetry-After: Mon, 01 Jan 2001 00:00:00 GMT\r\n\r\n", 2, 0, 0}, // in the past
        {"HTTP/1.1 503 x\r\n\r\n", 0, 2, 2},
        {"HTTP/1.1 503 x\r\n\r\n", 1, 4, 4},
        {"HTTP/1.1 503 x\r\n\r\n", 2, 8, 8},
        {"HTTP/1.1 503 x\r\nRetry-After: soon\r\n\r\n", 3, 16, 16},
        {"HTTP/1.1 503 x\r\n\r\n", 9, BUSY_WAIT_CAP_SEC, BUSY_WAIT_CAP_SEC},
    };
    for (const Case& c : cases) {
        const int s = BusyWaitSeconds(c.headers, c.waited);
        EXPECT_GE(s, c.low) << c.headers.toStdString();
        EXPECT_LE(s, c.high) << c.headers.toStdString();
    }
}

// Two busy answers, then the page: the request waits as told and the waits are not tries.
TEST(BusySite, RetryAfterIsHonouredAndThePageArrives) {
    std::atomic<int> calls{0};
    HttpTestServer s;
    s.server.Get("/page", [&](const httplib::Request&, httplib::Response& res) {
        if (++calls <= 2) {
            res.status = calls == 1 ? 429 : 503;
            res.set_header("Retry-After", "0");
            res.set_content("busy", "text/plain");
            return;
        }
        res.set_content(std::string(500, 'p'), "text/html");
    });
    s.start();
    FetchRequest req(QString::fromStdString(s.base() + "/page"), QString(), 5000);
    req.attempts = 1;
    req.minBodyLength = 100;
    QList<int> waits;
    req.onBusyWait = [&](int seconds) { waits << seconds; };
    FetchResult resp;
    EXPECT_TRUE((resp = FetchUrl(req)).ok());
    EXPECT_EQ(resp.httpCode, 200);
    EXPECT_EQ(calls.load(), 3);
    EXPECT_EQ(waits, (QList<int>{0, 0}));
}

// A busy answer to one request holds the others to that site too: a request that started meanwhile reaches
// the site only after the wait, so the one that waited is not crowded out again. Another site is not held.
TEST(BusySite, OneBusyAnswerHoldsEveryRequestToThatSite) {
    using Clock = std::chrono::steady_clock;
    std::atomic<int> busyCalls{0};
    std::mutex lock;
    Clock::time_point busyAt, otherAt;
    HttpTestServer busy;
    busy.server.Get("/busy", [&](const httplib::Request&, httplib::Response& res) {
        if (++busyCalls == 1) {
            {
                std::lock_guard guard(lock);
                busyAt = Clock::now();
            }
            res.status = 429;
            res.set_header("Retry-After", "3");
            res.set_content("busy", "text/plain");
            return;
        }
        res.set_content("ok", "text/plain");
    });
    busy.server.Get("/other", [&](const httplib::Request&, httplib::Response& res) {
        std::lock_guard guard(lock);
        otherAt = Clock::now();
        res.set_content("ok", "text/plain");
    });
    busy.start();
    HttpTestServer elsewhere;
    elsewhere.server.Get("/free", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
    });
    elsewhere.start();

    std::promise<void> waiting;
    std::future<void> busyAnswered = waiting.get_future();
    std::thread first([&] {
        FetchRequest req(QString::fromStdString(busy.base() + "/busy"), QString(), 5000);
        std::once_flag once;
        req.onBusyWait = [&](int) { std::call_once(once, [&] { waiting.set_value(); }); }; // it answered busy
        FetchResult resp;
        EXPECT_TRUE((resp = FetchUrl(req)).ok());
    });
    busyAnswered.wait();
    const auto freeStart = Clock::now();
    FetchRequest free(QString::fromStdString(elsewhere.base() + "/free"), QString(), 5000);
    FetchResult freeResp;
    EXPECT_TRUE((freeResp = FetchUrl(free)).ok());
    EXPECT_LT(Clock::now() - freeStart, std::chrono::milliseconds(2500)); // not held for the 3 s
    FetchRequest other(QString::fromStdString(busy.base() + "/other"), QString(), 5000);
    FetchResult otherResp;
    EXPECT_TRUE((otherResp = FetchUrl(other)).ok());
    first.join();
    std::lock_guard guard(lock);
    EXPECT_GE(otherAt - busyAt, std::chrono::milliseconds(2950));
}

// A site that stays busy or keeps refusing fails the request after the waits, with its status as the
// cause; a picture writes nothing.
TEST(BusySite, AlwaysBusyFailsAfterTheWaits) {
    for (const auto& [status, waits] :
         {std::pair{429, BUSY_WAITS}, {503, BUSY_WAITS}, {567, REFUSED_WAITS}}) {
        std::atomic<int> calls{0};
        HttpTestServer s;
        s.server.Get("/p.jpg", [&, status = status](const httplib::Request&, httplib::Response& res) {
            ++calls;
            res.status = status;
            res.set_header("Retry-After", "0");
            res.set_content("busy", "text/plain");
        });
        s.start();
        QTemporaryDir dir;
        FetchRequest req(QString::fromStdString(s.base() + "/p.jpg"), dir.path() + "/p.jpg", 5000);
        req.retryPauseSec = 0;
        FetchResult resp;
        EXPECT_FALSE((resp = FetchUrl(req)).ok());
        EXPECT_EQ(calls.load(), 1 + waits) << status;
        EXPECT_EQ(resp.error, QString("HTTP %1").arg(status));
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "/p.jpg"));
    }
}

// A refused picture (567: the front takes no more at once) waits as a busy one does, and arrives.
TEST(BusySite, ARefusedPictureIsAskedAgainAndArrives) {
    std::atomic<int> calls{0};
    HttpTestServer s;
    s.server.Get("/p.jpg", [&](const httplib::Request&, httplib::Response& res) {
        if (++calls <= 2) {
            res.status = 567;
            res.set_content("refused", "text/plain");
            return;
        }
        res.set_content("picture", "image/jpeg");
    });
    s.start();
    QTemporaryDir dir;
    FetchRequest req(QString::fromStdString(s.base() + "/p.jpg"), dir.path() + "/p.jpg", 5000);
    req.retryPauseSec = 30; // a try after a refusal would hold the test: the waits are not tries
    QList<int> waits;
    req.onBusyWait = [&](int seconds) { waits << seconds; };
    FetchResult resp;
    EXPECT_TRUE((resp = FetchUrl(req)).ok());
    EXPECT_EQ(calls.load(), 3);
    EXPECT_EQ(waits, (QList<int>{RefusedWaitSeconds({}, 0), RefusedWaitSeconds({}, 1)}));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/p.jpg"));
}

// A site that answers other requests between a request's busy answers throttles it, it does not shut it
// out: its waits count again from the first, up to BUSY_WAITS_MOST in all.
TEST(BusySite, AThrottledRequestKeepsWaitingWhileOthersGetThrough) {
    for (const auto& [busyAnswers, arrives] :
         {std::pair{BUSY_WAITS + 3, true}, {BUSY_WAITS_MOST + 5, false}}) {
        std::atomic<int> calls{0};
        HttpTestServer s;
        s.server.Get("/a", [&, busyAnswers = busyAnswers](const httplib::Request&, httplib::Response& res) {
            if (++calls <= busyAnswers) {
                res.status = 429;
                res.set_header("Retry-After", "0");
                res.set_content("busy", "text/plain");
                return;
            }
            res.set_content(std::string(500, 'a'), "text/html");
        });
        s.server.Get("/b", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(500, 'b'), "text/html");
        });
        s.start();
        FetchRequest req(QString::fromStdString(s.base() + "/a"), QString(), 5000);
        req.onBusyWait = [&](int) { // meanwhile another request gets through
            FetchRequest other(QString::fromStdString(s.base() + "/b"), QString(), 5000);
            FetchResult otherResp;
            EXPECT_TRUE((otherResp = FetchUrl(other)).ok());
        };
        FetchResult resp;
        EXPECT_EQ((resp = FetchUrl(req)).ok(), arrives) << busyAnswers;
        EXPECT_EQ(calls.load(), arrives ? busyAnswers + 1 : 1 + BUSY_WAITS_MOST) << busyAnswers;
    }
}

TEST(BusySite, FinalStatusesAreNotAskedAgain) {
    for (int status : {403, 404, 410}) {
        std::atomic<int> calls{0};
        HttpTestServer s;
        s.server.Get("/p.jpg", [&](const httplib::Request&, httplib::Response& res) {
            ++calls;
            res.status = status;
            res.set_content("no", "text/plain");
        });
        s.start();
        QTemporaryDir dir;
        FetchRequest req(QString::fromStdString(s.base() + "/p.jpg"), dir.path() + "/p.jpg", 5000);
        req.attempts = 4;
        req.retryPauseSec = 30; // a pause would hold the test for minutes
        FetchResult resp;
        EXPECT_FALSE((resp = FetchUrl(req)).ok());
        EXPECT_EQ(calls.load(), 1) << status;
        EXPECT_EQ(resp.error, QString("HTTP %1").arg(status));
    }
}

// A stop ends a long wait at once: the site is never asked again.
TEST(BusySite, AStopEndsTheWait) {
    std::atomic<int> calls{0};
    HttpTestServer s;
    s.server.Get("/page", [&](const httplib::Request&, httplib::Response& res) {
        ++calls;
        res.status = 503;
        res.set_header("Retry-After", "50");
        res.set_content("busy", "text/plain");
    });
    s.start();
    std::atomic<uint8_t> stop{0};
    FetchRequest req(QString::fromStdString(s.base() + "/page"), QString(), 5000);
    req.abortFlag = &stop;
    req.onBusyWait = [&](int seconds) {
        EXPECT_EQ(seconds, 50);
        std::thread([&stop] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            stop = 1;
        }).detach();
    };
    FetchResult resp;
    EXPECT_FALSE((resp = FetchUrl(req)).ok());
    EXPECT_EQ(calls.load(), 1);
}

} // namespace
