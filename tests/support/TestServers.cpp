/*
 * Runs the test servers: a cpp-httplib server on its own thread, and a raw one that hands each
 * accepted socket and its request head to a handler on a new thread. Both are bound before their
 * threads start, so the port is known once start() or the constructor returns. Stopping ends the
 * accept loop first and then joins the threads. The rest makes what single cases need: gzip bytes,
 * and a port that refuses connections.
 */
#include "TestServers.h"

#include <zlib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

int HttpTestServer::start() {
    int listenFd = -1;
    server.set_socket_options([&listenFd](int fd) {
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        listenFd = fd;
    });
    m_port = server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0) throw std::runtime_error("cannot bind test server");
    ::listen(listenFd, 256); // the library's backlog of 5 drops bursts of connects
    m_thread = std::thread([this] { server.listen_after_bind(); });
    // cpp-httplib's stop() acts on a running server, so returning sooner could let an early stop()
    // pass without effect and leave join waiting.
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_port;
}

void HttpTestServer::stop() {
    server.stop();
    // The destructor calls stop() too, so a second call, or one without start(), must find nothing
    // to join.
    if (m_thread.joinable()) m_thread.join();
}

int ListenOnLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The port is left at 0, which asks the system for a free one; getsockname below reads back
    // which it chose.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

RawServer::RawServer(Handler handler) : m_handler(std::move(handler)) {
    m_listen = ListenOnLoopback(m_port);
    m_thread = std::thread([this] { run(); });
}

RawServer::~RawServer() {
    {
        std::lock_guard guard(m_lock);
        // Set under the lock, or a pause() between checking the flag and going to sleep could miss
        // the wake-up and wait out its full time.
        m_stopping = true;
    }
    m_wake.notify_all();
    ::shutdown(m_listen, SHUT_RDWR);
    m_thread.join();
    for (auto& w : m_workers)
        w.join();
    ::close(m_listen);
}

bool RawServer::pause(int ms) {
    std::unique_lock lock(m_lock);
    m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping.load(); });
    return !m_stopping;
}

static bool ReadHead(int fd, std::string& head, const std::atomic<bool>& stopping) {
    head.clear();
    char c;
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, 100);
        if (stopping) return false;
        if (r <= 0) continue;
        if (::recv(fd, &c, 1, 0) != 1) return false;
        head.push_back(c);
    }
    return true;
}

void RawServer::run() {
    for (;;) {
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        // The destructor's shutdown of the listening socket makes accept4 fail, which ends this
        // loop.
        if (fd < 0) return;
        if (m_stopping) {
            ::close(fd);
            return;
        }
        ++m_connections;
        std::lock_guard guard(m_lock);
        m_workers.emplace_back([this, fd] {
            std::string head;
            if (ReadHead(fd, head, m_stopping)) {
                RawConnection conn(*this, fd, head);
                m_handler(conn);
            }
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
        });
    }
}

bool RawConnection::send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// ReadHead empties m_head before it reads, so head() no longer gives the former request, even when
// this returns false.
bool RawConnection::nextRequest() {
    std::atomic<bool> never{false};
    return ReadHead(m_fd, m_head, never);
}

std::string Gzip(const std::string& plain) {
    z_stream zs{};
    // 15 is the largest window, and adding 16 selects the gzip wrapper instead of zlib's own.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, plain.size()) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    zs.avail_in = static_cast<uInt>(plain.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    // One call finishes the stream, because out was sized from deflateBound; total_out then gives
    // the length to keep.
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

int ClosedLoopbackPort() {
    // Bound only to have the system pick a number; listen is never called on it.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}
