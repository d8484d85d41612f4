// The job's rate limit: rates written as curl writes them, and the limit holding for several transfers at
// once against a real server (the bytes never arrive faster than the rate allows, whatever the machine).
#include "net/RateLimit.h"
#include "net/HttpFetch.h"

#include "TestServers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(RateLimit, RatesAsCurlWritesThem) {
    const struct {
        const char* text;
        bool ok;
        int64_t bytes;
    } cases[] = {
        {"0", true, 0},        {"500", true, 500},      {"200k", true, 200 * 1024}, {"200K", true, 204800},
        {"1M", true, 1048576}, {"1.5m", true, 1572864}, {"2G", true, 2147483648},   {" 64k ", true, 65536},
        {"", false, 0},        {"-1", false, 0},        {"1T", false, 0},           {"k", false, 0},
        {"1 000", false, 0},   {"1e9", false, 0},
    };
    for (const auto& c : cases) {
        int64_t bytes = -7;
        EXPECT_EQ(ParseRate(QString::fromLatin1(c.text), bytes), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(bytes, c.bytes) << c.text;
        }
    }
    EXPECT_EQ(RateText(200 * 1024), "200k");
    EXPECT_EQ(RateText(3 * 1048576), "3M");
    EXPECT_EQ(RateText(1000), "1000");
    EXPECT_EQ(RateText(0), "0");
}

class RateLimited : public ::testing::Test {
protected:
    HttpTestServer server;
    const std::string body = std::string(1024 * 1024, 'x');
    void SetUp() override {
        server.server.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/octet-stream");
        });
        ASSERT_GT(server.start(), 0);
    }
    void TearDown() override { SetRateLimit(0); }
};

// Four transfers of 1 MB at once under 1 MB/s share the one rate: the 4 MB never arrive faster than 1.1 × the
// limit (the bucket's first quarter second comes at once).
TEST_F(RateLimited, FourTransfersShareOneRate) {
    SetRateLimit(1024 * 1024);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    std::atomic<int> whole{0};
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] {
            FetchRequest req(QString::fromStdString(server.base() + "/big"), QString(), 30000);
            FetchResult resp;
            if ((resp = FetchUrl(req)).ok() && resp.body.size() == qsizetype(body.size())) ++whole;
        });
    for (std::thread& t : workers)
        t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(whole.load(), 4);
    EXPECT_GE(seconds, 4.0 / 1.1) << "4 MB arrived faster than 1.1 × the limit";
}

// Under a rate limit too every request goes through the one transfer loop and its kept connections: threads
// asking one after another share one connection to the host.
TEST_F(RateLimited, TransfersKeepTheLoopsConnection) {
    std::mutex lock;
    std::set<int> connections; // the client ports the server saw
    server.server.Get("/small", [&](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard guard(lock);
            connections.insert(req.remote_port);
        }
        res.set_content(std::string(64 * 1024, 's'), "application/octet-stream");
    });
    SetRateLimit(1024 * 1024);
    for (int i = 0; i < 4; ++i)
        std::thread([&] {
            FetchRequest req(QString::fromStdString(server.base() + "/small"), QString(), 30000);
            FetchResult resp;
            EXPECT_TRUE((resp = FetchUrl(req)).ok());
        }).join();
    std::lock_guard guard(lock);
    EXPECT_EQ(connections.size(), 1u);
}

} // namespace
