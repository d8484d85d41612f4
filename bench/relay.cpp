// norvale-bench-relay --listen PORT --to PORT --rtt-ms N: a TCP relay on 127.0.0.1 that gives loopback the
// round trips of a real network without kernel help. Every byte is passed on RTT/2 after it arrived, in each
// direction, in order; a new connection's first bytes wait one RTT more, as a TCP handshake would.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One read's bytes with the moment they may leave. The time is stamped on arrival, so waiting
// behind earlier chunks adds no second delay.
struct Chunk {
    Clock::time_point due;
    std::string bytes; // empty: the sending side closed
};

// One direction of one connection: a reader queues what arrives, a writer sends it when it is due.
class Direction {
public:
    // The descriptors are borrowed: both directions of a connection share them, so main closes
    // them after both have ended.
    Direction(int from, int to, Clock::duration delay, Clock::duration firstExtra)
        : m_from(from), m_to(to), m_delay(delay), m_firstExtra(firstExtra) {}
    // Blocks until both halves are done. The writer's own thread lets reading go on while a chunk
    // waits for its time.
    void run() {
        std::thread writer([this] { write(); });
        read();
        writer.join();
    }

private:
    void read() {
        std::vector<char> buffer(256 * 1024);
        bool first = true;
        for (;;) {
            const ssize_t n = ::recv(m_from, buffer.data(), buffer.size(), 0);
            // With a 50 ms round trip, the client's first chunk is due 75 ms after arrival and
            // later ones 25 ms after theirs. A second chunk arriving 10 ms after the first is due
            // at 35 ms but stays queued behind it until 75 ms, so order holds.
            Chunk c{Clock::now() + m_delay + (first ? m_firstExtra : Clock::duration::zero()),
                    n > 0 ? std::string(buffer.data(), size_t(n)) : std::string()};
            first = false;
            {
                std::lock_guard guard(m_lock);
                m_queue.push_back(std::move(c));
            }
            m_ready.notify_one();
            // The empty chunk is queued before leaving, on an error as on a close; without it the
            // writer would wait for ever.
            if (n <= 0) return;
        }
    }
    void write() {
        for (;;) {
            Chunk c;
            {
                std::unique_lock lock(m_lock);
                m_ready.wait(lock, [this] { return !m_queue.empty(); });
                c = std::move(m_queue.front());
                m_queue.pop_front();
            }
            // The sleep is outside the lock, so the reader can keep queueing; holding it would
            // turn the delay into a limit on throughput.
            std::this_thread::sleep_until(c.due);
            // Half-close: the end of the stream is passed on with the same delay, while the
            // opposite direction can still carry data.
            if (c.bytes.empty()) {
                ::shutdown(m_to, SHUT_WR);
                return;
            }
            for (size_t at = 0; at < c.bytes.size();) {
                const ssize_t w = ::send(m_to, c.bytes.data() + at, c.bytes.size() - at, MSG_NOSIGNAL);
                // The receiver takes no more. Shutting down the reading side wakes a recv that is
                // blocked there, so read() ends and run() can return.
                if (w <= 0) {
                    ::shutdown(m_from, SHUT_RD);
                    return;
                }
                at += size_t(w);
            }
        }
    }
    int m_from, m_to;
    Clock::duration m_delay, m_firstExtra;
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<Chunk> m_queue;
};

// Binds to loopback and returns the listening socket, or -1 when the port cannot be bound or
// listened on.
int Listen(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 256) != 0) return -1;
    return fd;
}

// Returns a connected socket the caller must close, or -1 with nothing left open.
int Connect(int port) {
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

} // namespace

int main(int argc, char** argv) {
    int listenPort = 0, toPort = 0, rttMs = 50;
    // Arguments are taken in pairs; a last word without a partner is ignored. A port that is no
    // number becomes 0 and ends in the usage message.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--listen")
            listenPort = std::atoi(argv[i + 1]);
        else if (a == "--to")
            toPort = std::atoi(argv[i + 1]);
        else if (a == "--rtt-ms")
            rttMs = std::atoi(argv[i + 1]);
    }
    if (listenPort <= 0 || toPort <= 0) {
        std::fprintf(stderr, "usage: norvale-bench-relay --listen PORT --to PORT [--rtt-ms N]\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    const int server = Listen(listenPort);
    if (server < 0) {
        std::fprintf(stderr, "norvale-bench-relay: cannot listen on %d\n", listenPort);
        return 1;
    }
    std::printf("relay 127.0.0.1:%d -> 127.0.0.1:%d, %d ms round trip\n", listenPort, toPort, rttMs);
    // The accept loop never returns, so without the flush a script reading this line through a
    // pipe could wait for ever.
    std::fflush(stdout);
    // Microseconds keep odd halves exact: 25 ms gives 12500 µs, where whole milliseconds would
    // lose the half.
    const auto half = std::chrono::microseconds(rttMs * 500);
    const auto rtt = std::chrono::milliseconds(rttMs);
    for (;;) {
        const int client = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::thread([client, toPort, half, rtt] {
            const int upstream = Connect(toPort);
            if (upstream < 0) {
                ::close(client);
                return;
            }
            // Nagle's algorithm would hold small writes back and add its own delay to the one
            // being simulated.
            int one = 1;
            ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            ::setsockopt(upstream, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            // The client's first bytes also pay the handshake's round trip.
            auto up = std::make_unique<Direction>(client, upstream, half, rtt);
            auto down = std::make_unique<Direction>(upstream, client, half, std::chrono::microseconds(0));
            std::thread back([&down] { down->run(); });
            // One direction runs on this thread, the other on back. Both must end before the
            // sockets close, as each uses both descriptors.
            up->run();
            back.join();
            ::close(client);
            ::close(upstream);
        }).detach();
    }
}
