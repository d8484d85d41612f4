// A TCP relay on 127.0.0.1 before another port, whose connections can be frozen: a frozen connection stays
// open and passes nothing more either way, as a connection that died somewhere on the way does; connections
// made after the freeze pass as usual.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One thread accepts and each relayed connection has a thread of its own. m_lock guards the list
// of connections, while the quit and frozen flags are atomic, so pump reads them without the lock.
class FreezingRelay {
public:
    explicit FreezingRelay(int targetPort) : m_target(targetPort) {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname reads it back once the socket is
        // bound.
        addr.sin_port = 0;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_listener, 64);
        socklen_t len = sizeof addr;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_acceptor = std::thread([this] { accept(); });
    }
    ~FreezingRelay() {
        // Set before the threads are joined, since pump leaves its loop only on this flag or when
        // a side ends.
        m_quit = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        // Joined before the list is walked, so no connection can be added behind the loop. Holding
        // m_lock while joining the rest cannot deadlock, because pump does not take it.
        m_acceptor.join();
        std::lock_guard guard(m_lock);
        for (auto& c : m_connections)
            c->thread.join();
    }
    FreezingRelay(const FreezingRelay&) = delete;
    FreezingRelay& operator=(const FreezingRelay&) = delete;

    int port() const { return m_port; }
    // Every connection made so far stops passing data; it stays open.
    void freeze() {
        std::lock_guard guard(m_lock);
        for (auto& c : m_connections)
            c->frozen = true;
    }
    // Counts connections made since the start, ended ones included, as entries are not removed. A
    // client whose onward connection failed is not counted.
    int connections() {
        std::lock_guard guard(m_lock);
        return int(m_connections.size());
    }

private:
    // Held by pointer in the list, so its address stays valid for its thread when the list grows.
    struct Connection {
        int client = -1, server = -1;
        std::atomic<bool> frozen{false};
        std::thread thread;
    };

    void accept() {
        for (;;) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0) return;
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(uint16_t(m_target));
            if (::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
                ::close(client);
                ::close(server);
                continue;
            }
            auto c = std::make_unique<Connection>();
            c->client = client;
            c->server = server;
            Connection* raw = c.get();
            // Held from the thread's start until the entry is in the list, so freeze() cannot run
            // in between and miss a connection that is already passing data.
            std::lock_guard guard(m_lock);
            c->thread = std::thread([this, raw] { pump(*raw); });
            m_connections.push_back(std::move(c));
        }
    }

    void pump(Connection& c) {
        char buffer[16384];
        while (!m_quit) {
            // Nothing is read or closed here, so neither peer sees an end; what they send stays in
            // the system's buffers.
            if (c.frozen) { // open, silent, until the relay goes
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            pollfd fds[2] = {{c.client, POLLIN, 0}, {c.server, POLLIN, 0}};
            // The 50 ms limit lets an idle connection notice a freeze or the quit flag soon.
            if (::poll(fds, 2, 50) <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                // A hang-up or error also leads to read, which then reports the end. The flag is
                // looked at again because a freeze can come during the poll.
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)) || c.frozen) continue;
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                // The end of either side closes both.
                if (n <= 0) {
                    ::close(c.client);
                    ::close(c.server);
                    return;
                }
                const int to = i == 0 ? c.server : c.client;
                // write may take only part: of 16384 bytes it might accept 10000, and the next
                // round sends the other 6384.
                for (ssize_t sent = 0; sent < n;) {
                    const ssize_t w = ::write(to, buffer + sent, size_t(n - sent));
                    if (w <= 0) break;
                    sent += w;
                }
            }
        }
        ::close(c.client);
        ::close(c.server);
    }

    int m_target;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_quit{false};
    std::thread m_acceptor;
    std::mutex m_lock;
    std::vector<std::unique_ptr<Connection>> m_connections;
};
