// A forwarding proxy on 127.0.0.1 for the tests: CONNECT HOST:PORT is tunnelled, a request in absolute form
// is passed on (one a connection, the origin asked to close). It keeps each target ("HOST:PORT" of a
// CONNECT, the absolute address otherwise) and each Proxy-Authorization it was sent. Every name reaches
// 127.0.0.1, as *.localhost does.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestProxy {
public:
    TestProxy();
    ~TestProxy();
    TestProxy(const TestProxy&) = delete;
    TestProxy& operator=(const TestProxy&) = delete;

    int port() const { return m_port; }
    std::vector<std::string> targets();
    std::vector<std::string> authorizations();

private:
    void run();
    void serve(int client);

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::mutex m_lock;
    std::vector<std::string> m_targets, m_authorizations;
    std::vector<int> m_open; // client sockets still served, shut down on stop
    std::thread m_thread;
    std::vector<std::thread> m_workers;
};
