// The order a host's waiting transfers are sent in: a page goes before the pictures waiting for room, since
// the pictures of the albums after it wait for it; among pages and among pictures the first asked goes first.
#include "net/HttpFetch.h"
#include "net/StalledConnections.h"
#include "net/TransfersPerHost.h"

#include "TestServers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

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
        // The first holds the host's one place while the others line up behind it.
        if (req.matches[1].str() == "0") std::this_thread::sleep_for(600ms);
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
            FetchRequest req(base + path, toFile ? dir.path() + '/' + path.section('/', -1) : QString(), 10000);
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

    const std::vector<std::string> expected{"/p/0.jpg", "/page/1",  "/page/2",
                                            "/p/1.jpg", "/p/2.jpg", "/p/3.jpg"};
    EXPECT_EQ(sent, expected);
}

} // namespace
