// Real HTTP servers on 127.0.0.1 for the tests: cpp-httplib for well-formed answers, and a raw
// socket server whose handler writes exactly the bytes (and pauses) a case needs.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HttpTestServer {
public:
    httplib::Server server;
    // A short keep-alive, so stop() does not wait seconds for the client's idle connection.
    HttpTestServer() {
        server.set_keep_alive_timeout(1);
        server.set_tcp_nodelay(true);
    }
    ~HttpTestServer() { stop(); }
    // Call after registering the handlers.
    int start();
    void stop();
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    int port() const { return m_port; }

private:
    int m_port = 0;
    std::thread m_thread;
};

// A listening socket on 127.0.0.1 at a free port (set in port); throws when there is none.
int ListenOnLoopback(int& port);

class RawServer {
public:
    // The handler gets the connected socket and the request head; it may write, pause and return.
    using Handler = std::function<void(class RawConnection&)>;
    explicit RawServer(Handler handler);
    ~RawServer();
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    int port() const { return m_port; }
    int connections() const { return m_connections.load(); }

    // Waits up to ms, or less when the server is being stopped; false once stopping.
    bool pause(int ms);

private:
    void run();
    Handler m_handler;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::thread m_thread;
    std::vector<std::thread> m_workers;
};

class RawConnection {
public:
    RawConnection(RawServer& server, int fd, std::string head)
        : m_server(server), m_fd(fd), m_head(std::move(head)) {}
    const std::string& head() const { return m_head; }
    int fd() const { return m_fd; }
    bool send(const std::string& bytes);
    bool pause(int ms) { return m_server.pause(ms); }
    // Reads the next request head on a kept-alive connection; false when the peer closed.
    bool nextRequest();

private:
    RawServer& m_server;
    int m_fd;
    std::string m_head;
};

// A gzip stream of the bytes (zlib, gzip wrapper).
std::string Gzip(const std::string& plain);

// A loopback port nothing listens on: connecting is refused at once.
int ClosedLoopbackPort();
