/*
 * Accepts clients on one thread and gives each a worker, which reads one request head, notes its
 * target and proxy credentials, then relays bytes to a loopback port. Waits for input are 100 ms
 * polls, so the stop flag is seen soon. One mutex guards the recorded lists, the open client
 * sockets and the list of workers. Stopping relies on order: the accept thread ends first, then
 * the clients are shut down, then the workers are joined.
 */
#include "TestProxy.h"

#include "TestServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// Reads a byte at a time so that nothing past the blank line is consumed: a request body, or a
// tunnelled client's first bytes, must still be in the socket when Pipe starts. False on stop,
// close or error.
bool ReadHead(int fd, std::string& head, const std::atomic<bool>& stopping) {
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

// send may take just part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into an
// error return, where SIGPIPE would end the whole test process.
bool SendAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        const ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
        if (w <= 0) return false;
        data += w;
        n -= size_t(w);
    }
    return true;
}

int ConnectLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Both ways until either side closes.
void Pipe(int a, int b, const std::atomic<bool>& stopping) {
    char buffer[64 * 1024];
    while (!stopping) {
        pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
        if (::poll(p, 2, 100) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP and POLLERR count as readable, so that recv reports the end and the relay
            // returns instead of spinning on a dead socket.
            if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::recv(p[i].fd, buffer, sizeof buffer, 0);
            if (n <= 0 || !SendAll(p[1 - i].fd, buffer, size_t(n))) return;
        }
    }
}

// The name must be given in lower case. The search runs on a lower-cased copy, but the value is
// cut from the original at the same offset, which keeps the case of the credentials.
std::string HeaderValue(const std::string& head, const std::string& name) {
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const size_t at = lower.find("\r\n" + name + ":");
    if (at == std::string::npos) return {};
    const size_t from = head.find_first_not_of(' ', at + 3 + name.size());
    return head.substr(from, head.find("\r\n", from) - from);
}

// "host:port" → port (80 when none).
int PortOf(const std::string& hostPort) {
    const size_t colon = hostPort.rfind(':');
    return colon == std::string::npos ? 80 : std::atoi(hostPort.c_str() + colon + 1);
}

} // namespace

TestProxy::TestProxy() {
    m_listen = ListenOnLoopback(m_port);
    m_thread = std::thread([this] { run(); });
}

TestProxy::~TestProxy() {
    m_stopping = true;
    ::shutdown(m_listen, SHUT_RDWR);
    // With the accept thread gone, nothing can be added to m_open or m_workers during the steps
    // below.
    m_thread.join();
    {
        std::lock_guard guard(m_lock);
        for (int fd : m_open)
            ::shutdown(fd, SHUT_RDWR);
    }
    // Joined without the lock, because serve takes it on its way out.
    for (std::thread& w : m_workers)
        w.join();
    ::close(m_listen);
}

std::vector<std::string> TestProxy::targets() {
    std::lock_guard guard(m_lock);
    return m_targets;
}

std::vector<std::string> TestProxy::authorizations() {
    std::lock_guard guard(m_lock);
    return m_authorizations;
}

void TestProxy::run() {
    while (!m_stopping) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::lock_guard guard(m_lock);
        m_open.push_back(client);
        m_workers.emplace_back([this, client] { serve(client); });
    }
}

void TestProxy::serve(int client) {
    std::string head;
    if (ReadHead(client, head, m_stopping)) {
        const std::string line = head.substr(0, head.find("\r\n"));
        const size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
        const std::string method = line.substr(0, sp1), target = line.substr(sp1 + 1, sp2 - sp1 - 1);
        {
            std::lock_guard guard(m_lock);
            m_targets.push_back(target);
            // Without the header an empty text is added, so both lists keep matching indexes.
            m_authorizations.push_back(HeaderValue(head, "proxy-authorization"));
        }
        if (method == "CONNECT") {
            const int origin = ConnectLoopback(PortOf(target));
            const char* answer = origin >= 0 ? "HTTP/1.1 200 Connection established\r\n\r\n"
                                             : "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n";
            if (SendAll(client, answer, std::strlen(answer)) && origin >= 0) Pipe(client, origin, m_stopping);
            if (origin >= 0) ::close(origin);
        } else if (target.rfind("http://", 0) == 0) {
            // Passed on in origin form, without the proxy's own headers, the origin asked to close after it.
            const size_t pathAt = target.find('/', 7);
            const std::string hostPort = target.substr(7, pathAt - 7);
            std::string forwarded = method + " " +
                                    (pathAt == std::string::npos ? "/" : target.substr(pathAt)) +
                                    line.substr(sp2) + "\r\n";
            size_t at = head.find("\r\n") + 2;
            // The head ends in two CRLFs, so at equals head.size() - 2 after the last header and
            // the blank line is not copied.
            while (at < head.size() - 2) {
                const size_t end = head.find("\r\n", at);
                std::string header = head.substr(at, end - at);
                std::string lower = header;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return char(std::tolower(c)); });
                if (lower.rfind("proxy-", 0) != 0 && lower.rfind("connection:", 0) != 0)
                    forwarded += header + "\r\n";
                at = end + 2;
            }
            forwarded += "Connection: close\r\n\r\n";
            const int origin = ConnectLoopback(PortOf(hostPort));
            if (origin >= 0 && SendAll(origin, forwarded.data(), forwarded.size()))
                Pipe(client, origin, m_stopping);
            if (origin >= 0) ::close(origin);
        }
    }
    std::lock_guard guard(m_lock);
    // Removed and closed under one lock, so the destructor cannot shut down a descriptor number
    // that has been reused since.
    m_open.erase(std::remove(m_open.begin(), m_open.end(), client), m_open.end());
    ::close(client);
}
