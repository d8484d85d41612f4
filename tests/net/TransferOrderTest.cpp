// The order a host's waiting transfers are sent in: a page goes before the pictures waiting for room, since
// the pictures of the albums after it wait for it; among pages and among pictures the first asked goes first.
// Over HTTP/1.1 the pictures alone are held to the threads, and pages go beside them.
#include "net/HttpFetch.h"
#include "net/StalledConnections.h"
#include "net/TransfersPerHost.h"

#include "TestServers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(TransferOrder, APageWaitingGoesBeforeThePictures) {
    HttpTestServer server;
    std::mutex lock;
    std::vector<std::string> sent; // in the order the server saw them
    auto note = [&](const httplib::Request& req) {
        std::lock_guard guard(lock);
        sent.push_back(req.path);
    };
    server.server.Get(R"(/p/(\d+)\.jpg)", [&](const httplib::Request& req, httplib::Response& res) {
        note(req);
        // The first holds the host's one place while the others line up behind it; every picture is slow, so
        // that once the limit grows, the pages are not overtaken by a picture that ended at once.
        std::this_thread::sleep_for(req.matches[1].str() == "0" ? 600ms : 300ms);
        res.set_content("picture", "image/jpeg");
    });
    server.server.Get(R"(/page/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        note(req);
        res.set_content("<html>page</html>", "text/html");
    });
    server.start();
    SetTransfersPerHost(1);
    QTemporaryDir dir;
    const QString base = QString::fromStdString(server.base());

    std::vector<std::thread> callers;
    auto ask = [&](const QString& path, bool toFile) {
        callers.emplace_back([&, path, toFile] {
            FetchRequest req(base + path, toFile ? dir.path() + '/' + path.section('/', -1) : QString(),
                             10000);
            EXPECT_TRUE(FetchUrl(req).ok()) << path.toStdString();
        });
    };
    ask("/p/0.jpg", true);
    std::this_thread::sleep_for(150ms);
    for (const char* p : {"/p/1.jpg", "/p/2.jpg", "/p/3.jpg"}) {
        ask(p, true);
        std::this_thread::sleep_for(30ms);
    }
    ask("/page/1", false);
    std::this_thread::sleep_for(30ms);
    ask("/page/2", false);
    for (std::thread& t : callers)
        t.join();
    SetTransfersPerHost(5);

    // The pages were asked for last and sent first; the limit may have grown meanwhile, so the first picture
    // waiting may go beside them.
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[0], "/p/0.jpg");
    const auto at = [&sent](const char* path) {
        return std::find(sent.begin(), sent.end(), path) - sent.begin();
    };
    EXPECT_LT(at("/page/1"), at("/p/2.jpg")) << testing::PrintToString(sent);
    EXPECT_LT(at("/page/2"), at("/p/2.jpg")) << testing::PrintToString(sent);
}

TEST(TransferOrder, PicturesKeepToTheThreadsAndPagesGoBesideThem) {
    constexpr int kThreads = 2;
    HttpTestServer server;
    std::atomic<int> pictures{0}, mostPictures{0}, picturesAtPage{-1};
    std::atomic<bool> slow{false};
    server.server.Get(R"(/p/(\d+)\.jpg)", [&](const httplib::Request&, httplib::Response& res) {
        const int now = ++pictures;
        for (int seen = mostPictures.load(); now > seen && !mostPictures.compare_exchange_weak(seen, now);) {
        }
        if (slow) std::this_thread::sleep_for(800ms);
        --pictures;
        res.set_content("picture", "image/jpeg");
    });
    server.server.Get("/page", [&](const httplib::Request&, httplib::Response& res) {
        picturesAtPage = pictures.load();
        res.set_content("<html>page</html>", "text/html");
    });
    server.start();
    SetTransfersPerHost(kThreads);
    QTemporaryDir dir;
    const QString base = QString::fromStdString(server.base());
    auto fetchPictures = [&](int from, int count) {
        std::vector<std::thread> callers;
        for (int i = from; i < from + count; ++i)
            callers.emplace_back([&, i] {
                FetchRequest req(base + QString("/p/%1.jpg").arg(i), dir.path() + QString("/%1.jpg").arg(i),
                                 10000);
                EXPECT_TRUE(FetchUrl(req).ok()) << i;
            });
        return callers;
    };
    // Clean answers first: the host's limit grows past the threads.
    for (std::thread& t : fetchPictures(0, 12))
        t.join();
    slow = true;
    std::vector<std::thread> callers = fetchPictures(100, 4);
    std::this_thread::sleep_for(200ms);
    const auto asked = std::chrono::steady_clock::now();
    FetchRequest page(base + "/page", QString(), 10000);
    EXPECT_TRUE(FetchUrl(page).ok());
    const auto pageTook = std::chrono::steady_clock::now() - asked;
    for (std::thread& t : callers)
        t.join();
    SetTransfersPerHost(5);

    EXPECT_EQ(mostPictures.load(), kThreads) << "pictures in flight past the threads";
    EXPECT_EQ(picturesAtPage.load(), kThreads) << "the page went beside the pictures in flight";
    EXPECT_LT(pageTook, 500ms) << "the page waited for a picture";
}

} // namespace
