// A front that refuses (567) a host's requests past a number at once: the loop's limit for the host comes
// down to what it takes, no picture is lost, and the host never has more in flight than the limit allows.
#include "net/HttpFetch.h"
#include "net/StalledConnections.h"
#include "net/TransfersPerHost.h"

#include "TestServers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kAtOnce = 2;  // the front's own limit
constexpr int kThreads = 5; // the job's: more than the front takes
constexpr int kPictures = 30;

struct ThrottlingFront {
    HttpTestServer server;
    std::atomic<int> active{0};
    std::atomic<int> most{0};
    std::atomic<int> refused{0};
    std::atomic<int> answered{0};
    std::atomic<int> refusedLate{0}; // refusals once half the pictures were answered
    const int atOnce;

    explicit ThrottlingFront(int atOnce = kAtOnce) : atOnce(atOnce) {
        server.server.Get(R"(/p/(\d+)\.jpg)", [this](const httplib::Request& req, httplib::Response& res) {
            const int now = ++active;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            if (now > this->atOnce) {
                ++refused;
                if (answered.load() >= kPictures / 2) ++refusedLate;
                res.status = 567;
                res.set_content("refused", "text/plain");
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                res.set_content("picture " + req.matches[1].str(), "image/jpeg");
                ++answered;
            }
            --active;
        });
        server.start();
    }
};

TEST(ThrottlingSite, EveryPictureArrivesWithinTheLoopsLimit) {
    ThrottlingFront front;
    const std::string host =
        StalledConnections::SiteOf(QString::fromStdString(front.server.base())).toStdString();
    SetTransfersPerHost(kThreads);
    QTemporaryDir dir;
    std::atomic<int> next{0};
    std::atomic<int> waits{0};
    std::mutex lock;
    QStringList failures;
    // Twice as many callers as threads: the loop, not the callers, holds the host's limit.
    std::vector<std::thread> callers;
    for (int c = 0; c < 2 * kThreads; ++c)
        callers.emplace_back([&] {
            for (int i = next++; i < kPictures; i = next++) {
                const QString name = QString("/p/%1.jpg").arg(i);
                FetchRequest req(QString::fromStdString(front.server.base()) + name,
                                 dir.path() + QString("/%1.jpg").arg(i), 5000);
                req.onBusyWait = [&waits](int) { ++waits; };
                FetchResult resp;
                if (!(resp = FetchUrl(req)).ok()) {
                    std::lock_guard guard(lock);
                    failures << name + ": " + resp.error;
                }
            }
        });
    for (std::thread& t : callers)
        t.join();
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
    for (int i = 0; i < kPictures; ++i) {
        QFile f(dir.path() + QString("/%1.jpg").arg(i));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << i;
        EXPECT_EQ(f.readAll(), QString("picture %1").arg(i).toUtf8());
    }
    EXPECT_LE(front.most.load(), kThreads);
    EXPECT_LE(MostTransfersInFlight(host), kThreads);
    EXPECT_GT(front.refused.load(), 0);            // the front did refuse: the case was the one meant
    EXPECT_EQ(waits.load(), front.refused.load()); // each refusal was a wait the caller was told of
}

// Once the front has shown how many it takes at once, the limit stays there: probing past it would earn a
// refusal, and its wait, every few round trips.
TEST(ThrottlingSite, TheLimitStaysWhereTheFrontRefused) {
    ThrottlingFront front(3);
    SetTransfersPerHost(kThreads * 2);
    QTemporaryDir dir;
    std::atomic<int> next{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < 2 * kThreads; ++c)
        callers.emplace_back([&] {
            for (int i = next++; i < kPictures; i = next++) {
                FetchRequest req(QString::fromStdString(front.server.base()) + QString("/p/%1.jpg").arg(i),
                                 dir.path() + QString("/%1.jpg").arg(i), 5000);
                EXPECT_TRUE(FetchUrl(req).ok()) << i;
            }
        });
    for (std::thread& t : callers)
        t.join();
    SetTransfersPerHost(kThreads);
    EXPECT_GT(front.refused.load(), 0);
    EXPECT_EQ(front.refusedLate.load(), 0) << "the limit went past the front's again";
}

// A busy answer's wait holds back what already waits in the loop for room, not only what asks after it: no
// request reaches the host before the wait is over.
TEST(ThrottlingSite, ABusyAnswerHoldsBackWhatWaitsInTheLoop) {
    HttpTestServer server;
    std::mutex lock;
    std::vector<std::chrono::steady_clock::time_point> arrivals;
    std::chrono::steady_clock::time_point busyAt;
    server.server.Get(R"(/p/(\d+)\.jpg)", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard guard(lock);
        const auto now = std::chrono::steady_clock::now();
        arrivals.push_back(now);
        if (arrivals.size() == 1) {
            busyAt = now;
            res.status = 429;
            res.set_header("Retry-After", "1");
            res.set_content("busy", "text/plain");
            return;
        }
        res.set_content("picture " + req.matches[1].str(), "image/jpeg");
    });
    server.start();
    SetTransfersPerHost(1); // one in flight: the others wait in the loop
    QTemporaryDir dir;
    std::vector<std::thread> callers;
    for (int i = 0; i < 4; ++i)
        callers.emplace_back([&, i] {
            FetchRequest req(QString::fromStdString(server.base()) + QString("/p/%1.jpg").arg(i),
                             dir.path() + QString("/%1.jpg").arg(i), 5000);
            EXPECT_TRUE(FetchUrl(req).ok()) << i;
        });
    for (std::thread& t : callers)
        t.join();
    SetTransfersPerHost(kThreads);
    std::lock_guard guard(lock);
    ASSERT_EQ(arrivals.size(), 5u); // the one answered busy is asked again
    for (size_t i = 1; i < arrivals.size(); ++i)
        EXPECT_GE(arrivals[i] - busyAt, std::chrono::milliseconds(950))
            << "request " << i << " came during the wait";
}

} // namespace
