#include "DemoSite.h"
#include "DemoText.h"

#include <cstdio>

#include <httplib.h>

#include <chrono>
#include <regex>
#include <stdexcept>

#include <sys/socket.h>

namespace {

const char16_t* const kAdjectives[] = {u"春季", u"夏日", u"秋冬", u"新款", u"经典",
                                       u"限量", u"复古", u"街头", u"简约", u"精选"};
const char16_t* const kNouns[] = {u"外套",   u"连衣裙", u"运动鞋", u"手提包", u"衬衫",
                                  u"牛仔裤", u"手表",   u"围巾",   u"帽子",   u"眼镜"};

} // namespace

// The member's store comes first and starts its ids at 3000. All stores are in place before the
// first album is made, because makeAlbum() recognises the member by its position and compares
// names across stores. The member's albums are made first, so adding other stores does not change
// their names.
DemoSite::DemoSite(const DemoOptions& options) : m_options(options), m_publicPort(options.publicPort) {
    m_stores.push_back({options.member, options.seed, 3000, 0, {}});
    for (const QString& name : options.otherStores) {
        if (name.isEmpty() || storeNamed(name)) continue; // a name twice is one store
        // Counts the stores kept so far, not the position in otherStores, so skipped names leave
        // no gap. The first other store gets k = 1 and ids from 13000.
        const int k = int(m_stores.size());
        m_stores.push_back({name, Mix(options.seed ^ (uint64_t(k) << 40)), 3000 + k * 10000, 0, {}});
    }
    for (Store& store : m_stores)
        for (int i = 0; i < options.albums; ++i)
            store.albums.push_back(makeAlbum(store));
}

// Makes the store's next album from its seed and running number, so the same options give the same
// album. It raises store.made but does not add the album to the list; the caller does that.
DemoAlbum DemoSite::makeAlbum(Store& store) {
    // The number generated, not the place in the list: addAlbum() inserts at the front, yet
    // numbers keep growing.
    const int i = store.made++;
    const bool member = &store == &m_stores.front();
    uint64_t h = Mix(store.seed * 1000003 + uint64_t(i));
    DemoAlbum a;
    a.id = QString::number(store.firstId + i);
    // Takes h by reference, so a call after h has changed draws a new name.
    const auto name = [&] {
        // Two decimal digits of h choose the words: with h ending in 37, adjective 7 and noun 3.
        // The running number after them keeps names within one store apart.
        QString n = QString::fromUtf16(kAdjectives[h % 10]) + QString::fromUtf16(kNouns[(h / 10) % 10]) +
                    QStringLiteral(" %1").arg(i + 1, 2, 10, QLatin1Char('0'));
        if (i % 5 == 3) n += QStringLiteral(" & Co"); // travels as "&amp;" in the page
        return n;
    };
    // No two stores share an album name, so their folders never meet.
    const auto elsewhere = [&](const QString& n) {
        for (const Store& other : m_stores)
            for (const DemoAlbum& b : other.albums)
                if (&other != &store && b.name == n) return true;
        return false;
    };
    a.name = name();
    // Draws again while another store has the name, at most 100 times, and then keeps the last one
    // drawn. The changed h also feeds the photo titles below.
    for (int tries = 0; tries < 100 && elsewhere(a.name); ++tries) {
        h = Mix(h);
        a.name = name();
    }
    a.description = QString::fromUtf16(u"%1 的说明<br />第二行").arg(a.name);
    // Compared with the generated number and only for the member, so the same index in another
    // store stays open.
    if (member && i == m_options.lockedAlbum) a.password = QStringLiteral("1234");
    a.removed = member && i == m_options.removedAlbum;
    for (int j = 0; j < m_options.photos; ++j) {
        DemoPhoto p;
        // Album id * 1000 + index, such as 3002007 for photo 7 of album 3002. The original page
        // divides by 1000 to get back to the album, so an album has room for 1000 photos. The
        // 64-bit factor keeps high store numbers from overflowing.
        p.id = QString::number((store.firstId + i) * qint64(1000) + j);
        const uint64_t ph = Mix(h + uint64_t(j) * 7919);
        // The order of the tests matters where both fit: photo 27 has neither text, though 27 % 4
        // is 3. Among 12 photos, 6 has nothing, 3, 7 and 11 have only a description, and the rest
        // only a title.
        if (j % 7 == 6) {
            // neither title nor description: named after the album
        } else if (j % 4 == 3) {
            p.description = QString::fromUtf16(u"细节图 %1").arg(j + 1);
        } else {
            // The remainder plus 1000 lies between 1000 and 9999, so the number has four digits.
            p.title = QString::fromUtf16(u"款号 %1-%2").arg(ph % 9000 + 1000).arg(j + 1);
        }
        p.png = j % 5 == 4;
        p.video = m_options.layout == DemoLayout::Store && j % 9 == 8;
        if (p.video) { // both forms, taking turns over the albums and within one
            // In album 0, photo 8 gives (0 + 0) % 2 = 0 and is transcoded, photo 17 gives 1 and is
            // not. Album 1 starts the other way round.
            const bool transcoded = (i + j / 9) % 2 == 0;
            p.videoFormats = transcoded ? QStringLiteral("v720p,v480p") : QStringLiteral("transcoding");
            p.videoExt = transcoded ? QStringLiteral(".mp4") : QStringLiteral(".mov");
        }
        a.photos.push_back(p);
    }
    // A separate number, not tied to the list: a test that edits photos later must set it too if
    // the two should agree.
    a.listedCount = m_options.photos;
    return a;
}

DemoSite::Store* DemoSite::storeNamed(const QString& name) {
    for (Store& store : m_stores)
        if (store.name == name) return &store;
    return nullptr;
}

// Turns an unknown name into an exception, so albumsOf() and addAlbum() never work on a null
// store.
DemoSite::Store& DemoSite::servedStore(const QString& name) {
    Store* store = storeNamed(name);
    if (!store) throw std::invalid_argument("the demo site serves no store " + S(name));
    return *store;
}

std::vector<DemoAlbum>& DemoSite::albumsOf(const QString& store) {
    return servedStore(store).albums;
}

// Returns a reference into the store's list. The insertion moves the other albums, so references
// and pointers taken earlier no longer hold, and the call belongs between requests.
DemoAlbum& DemoSite::addAlbum(const QString& name) {
    Store& store = servedStore(name);
    // A test may have given an album any id: skip the numbers taken.
    const auto taken = [this](const QString& id) {
        for (const Store& s : m_stores)
            for (const DemoAlbum& a : s.albums)
                if (a.id == id) return true;
        return false;
    };
    // If a test gave an album the id 3006 while made is 6, made becomes 7 and the new id 3007. The
    // skipped number is also missing from the album names.
    while (taken(QString::number(store.firstId + store.made)))
        ++store.made;
    // makeAlbum() does not touch store.albums, so begin() stays valid whichever argument is
    // evaluated first.
    store.albums.insert(store.albums.begin(), makeAlbum(store));
    return store.albums.front();
}

// The serving thread uses this object, and destroying a std::thread that is still joinable ends
// the program, so it is joined here.
DemoSite::~DemoSite() {
    stop();
}

// Read afresh at each call: after setPublicPort() the pages made from then on name the new port.
// Zero or less falls back to the listening port.
std::string DemoSite::publicPort() const {
    const int port = m_publicPort.load();
    return std::to_string(port > 0 ? port : m_port);
}

std::string DemoSite::hostPort() const {
    return "127.0.0.1:" + publicPort();
}

std::string DemoSite::pageBase() const {
    return "http://" + hostPort();
}

// Counts in whole seconds of a clock that is never set back. With a limit of 5 the sixth request
// in a second is the first refused. Refused requests count too, and a burst across the change of
// second can pass up to twice the limit.
bool DemoSite::overRateLimit() {
    if (m_options.rateLimit <= 0) return false;
    const int64_t second =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    std::lock_guard guard(m_rateLock);
    if (second != m_rateSecond) {
        m_rateSecond = second;
        m_rateCount = 0;
    }
    return ++m_rateCount > m_options.rateLimit;
}

void DemoSite::throttled(httplib::Response& res, int usual) const {
    res.status = m_options.throttleStatus > 0 ? m_options.throttleStatus : usual;
    if (res.status == 429) {
        res.set_header("Retry-After", "1");
        res.set_content("too many requests", "text/plain");
    } else {
        res.set_content("refused", "text/plain");
    }
}

bool DemoSite::takeInFlight(const httplib::Request& req) {
    std::lock_guard guard(m_inFlightLock);
    return ++m_inFlight[req.get_header_value("Host")] <= m_options.atOnce; // counted either way
}

void DemoSite::endInFlight(const httplib::Request& req) {
    std::lock_guard guard(m_inFlightLock);
    --m_inFlight[req.get_header_value("Host")];
}

int DemoSite::listPageOf(const httplib::Request& req) const {
    static const std::regex classicList(R"(^/photos/[^/]+/albums/page(\d+)/$)");
    static const std::regex storeList(R"(^/(albums|categories/\d+|collections/\d+|search/album)/?$)");
    // Also true for "zx.localhost", which contains this text, so both store domains are treated
    // alike.
    const bool store = req.get_header_value("Host").find("x.localhost") != std::string::npos;
    std::smatch m;
    if (!store && std::regex_match(req.path, m, classicList)) return std::stoi(m[1]);
    // The store layout carries the page in the query and means page 1 without it, while the
    // classic layout has it in the path. Text that is no number becomes 0, the same as no list
    // page.
    if (store && std::regex_match(req.path, storeList))
        return req.has_param("page") ? std::atoi(req.get_param_value("page").c_str()) : 1;
    return 0;
}

// Tells whether this page is staged to fail. Album and list pages are told apart by path, and each
// has its own page number to fail on. Unlike listPageOf(), search results are not matched here, so
// they do not fail.
bool DemoSite::failingPage(const httplib::Request& req) const {
    if (!m_faults.load() || (m_options.failingListPage <= 0 && m_options.failingAlbumPage <= 0)) return false;
    static const std::regex classicList(R"(^/photos/[^/]+/albums/page(\d+)/$)");
    static const std::regex classicAlbum(R"(^/photos/[^/]+/albums/\d+/page(\d+)/$)");
    static const std::regex storeList(R"(^/(albums|categories/\d+|collections/\d+)/?$)");
    static const std::regex storeAlbum(R"(^/albums/\d+/?$)");
    const bool store = req.get_header_value("Host").find("x.localhost") != std::string::npos;
    const int storePage = req.has_param("page") ? std::atoi(req.get_param_value("page").c_str()) : 1;
    std::smatch m;
    if (!store && std::regex_match(req.path, m, classicList))
        return std::stoi(m[1]) == m_options.failingListPage;
    if (!store && std::regex_match(req.path, m, classicAlbum))
        return std::stoi(m[1]) == m_options.failingAlbumPage;
    if (store && std::regex_match(req.path, storeList)) return storePage == m_options.failingListPage;
    if (store && std::regex_match(req.path, storeAlbum)) return storePage == m_options.failingAlbumPage;
    return false;
}

std::string DemoSite::storeBase() const {
    return storeBaseOf(m_options.member);
}

std::string DemoSite::storeBaseOf(const QString& store) const {
    return "http://" + S(store) + ".x.localhost:" + publicPort();
}

std::string DemoSite::photoBase() const {
    return "//photo.localhost:" + publicPort();
}

std::string DemoSite::videoHost() const {
    return "video.localhost:" + publicPort();
}

std::string DemoSite::secondStoreBaseOf(const QString& store) const {
    return "http://" + S(store) + ".zx.localhost:" + publicPort();
}

std::string DemoSite::secondStoreHost() const {
    return "zx.localhost:" + publicPort();
}

std::string DemoSite::altHost() const {
    return "x.localhost:" + publicPort();
}

QString DemoSite::memberListAddress() const {
    if (m_options.layout == DemoLayout::Store)
        return QString::fromStdString(storeBase()) + QStringLiteral("/albums");
    return QString::fromStdString(pageBase()) + QStringLiteral("/photos/") + m_options.member +
           QStringLiteral("/albums/");
}

// With the default 40960 bytes, small is 10240 and original 61440. Small never drops below 1024,
// and an unknown kind gets the big size.
int64_t DemoSite::sizeOf(const std::string& kind) const {
    const int64_t big = m_options.pictureBytes;
    if (kind == "small") return std::max<int64_t>(big / 4, 1024);
    if (kind == "original") return big + big / 2;
    return big;
}

// Returns the port, or -1 when binding fails, in which case no thread is started. Handlers are
// registered before the thread starts, so none is added while requests are served.
int DemoSite::start(int port, const std::string& host) {
    m_server = std::make_unique<httplib::Server>();
    const int threads = m_options.threads;
    // The library owns the pool it gets here. A kept-alive connection holds its worker, so this
    // number bounds the connections served at once.
    m_server->new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    m_server->set_tcp_nodelay(true); // no Nagle stall between a response head and its body
    m_server->set_keep_alive_timeout(5);
    m_server->set_keep_alive_max_count(100000);
    routes();
    // The library listens with a backlog of 5: a burst of parallel connects would overflow it and wait for
    // SYN retransmission (a second). Listening again on the same socket raises it.
    int listenFd = -1;
    // Replaces the library's own socket options, so SO_REUSEADDR has to be set here. The callback
    // runs during the bind below, while listenFd is still alive.
    m_server->set_socket_options([&listenFd](int fd) {
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        listenFd = fd;
    });
    m_port = port == 0 ? m_server->bind_to_any_port(host) : (m_server->bind_to_port(host, port) ? port : -1);
    if (m_port <= 0) return -1;
    if (listenFd >= 0) ::listen(listenFd, 1024);
    m_base = "http://" + host + ":" + std::to_string(m_port);
    // The port is already bound here, so m_port and m_base are set before the thread starts.
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Without this wait a caller could call stop() before the server runs, and the stop would have
    // no effect.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_port;
}

// May be called again, or without a start: both steps check first. The destructor relies on this.
void DemoSite::stop() {
    if (m_server) m_server->stop();
    if (m_thread.joinable()) m_thread.join();
}

// Leaves the join to the thread in wait(), since two threads must not join the same std::thread.
void DemoSite::requestStop() {
    if (m_server) m_server->stop();
}

void DemoSite::wait() {
    if (m_thread.joinable()) m_thread.join();
}

// Looks up and stores under the lock but makes the picture outside it, so a slow one does not hold
// up the others. Two threads may then make the same picture; the first stays in the cache and the
// other caller gets its own copy.
std::shared_ptr<const std::string> DemoSite::picture(uint64_t key, int64_t size, bool png) {
    {
        std::lock_guard guard(m_cacheLock);
        const auto it = m_cache.find(key);
        if (it != m_cache.end()) return it->second;
    }
    auto made =
        std::make_shared<const std::string>(PictureBytes(m_options.seed, key, size, png).toStdString());
    std::lock_guard guard(m_cacheLock);
    constexpr int64_t kCacheLimit = int64_t(3) << 30;
    // The bytes are added only when emplace() really inserted, so a picture made twice counts
    // once. Nothing is removed: past 3 GiB, new pictures are made again for each request.
    if (m_cacheBytes + int64_t(made->size()) <= kCacheLimit && m_cache.emplace(key, made).second)
        m_cacheBytes += int64_t(made->size());
    return made;
}

void DemoSite::sendPage(httplib::Response& res, std::string html) const {
    const char* type = "text/html; charset=utf-8";
    // Real pages are never tiny: a page that compresses below 100 bytes would count as a failed fetch.
    std::string token;
    // The chain starts from the page's own text, so an unchanged page keeps its token. A hex digit
    // holds 4 bits, so 192 digits carry 96 bytes that hardly compress further.
    for (uint64_t x = Mix(m_options.seed ^ std::hash<std::string>{}(html)); token.size() < 192; x = Mix(x))
        token += QString::number(qulonglong(x), 16).toStdString();
    const size_t head = html.find("</head>");
    const std::string meta = "<meta name=\"demo-token\" content=\"" + token + "\">";
    // A page without a head gets the token at its very start.
    if (head != std::string::npos)
        html.insert(head, meta);
    else
        html.insert(0, meta);
    if (m_options.gzip) {
        res.set_content(html, type); // compressed when the client accepts gzip
        return;
    }
    // A provider of known length is sent as it is, without compression. The shared string lives
    // until the body is out, after this method has returned.
    auto body = std::make_shared<std::string>(std::move(html));
    res.set_content_provider(body->size(), type,
                             [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                 sink.write(body->data() + offset, length);
                                 return true;
                             });
}

void DemoSite::sendNotFound(httplib::Response& res) const {
    res.status = 404;
    sendPage(res,
             "<html><head><title>404</title></head><body><p>This page does not exist on the demo site.</p>"
             "<div id=\"footer\">demo</div></body></html>");
}

// Compares ids as text. The pointer leads into the list and holds only until albums are added or
// removed.
DemoAlbum* DemoSite::album(std::vector<DemoAlbum>& in, const std::string& id) {
    for (DemoAlbum& a : in)
        if (S(a.id) == id) return &a;
    return nullptr;
}

// Sleeps on the worker thread, which serves nothing else meanwhile.
void DemoSite::latency() const {
    if (m_options.latencyMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_options.latencyMs));
}

void DemoSite::routes() {
    httplib::Server& s = *m_server;
    // Called once a response was written, refused ones too: the request is no longer in flight.
    if (m_options.atOnce > 0)
        s.set_logger([this](const httplib::Request& req, const httplib::Response&) { endInFlight(req); });
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        ++m_stats.requests;
        {
            std::lock_guard guard(m_stats.orderLock);
            m_stats.requestLog.push_back(req.path);
        }
        const int refusal = m_options.atOnce > 0 && !takeInFlight(req) ? 567 : overRateLimit() ? 429 : 0;
        if (refusal != 0) {
            ++m_stats.rateLimited;
            throttled(res, refusal);
            return httplib::Server::HandlerResponse::Handled;
        }
        if (m_options.slowListPage > 0 && listPageOf(req) == m_options.slowListPage)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_options.slowListPageMs));
        if (failingPage(req)) {
            ++m_stats.failedPages;
            res.status = 500;
            res.set_content("<html><body><p>" + std::string(200, '.') +
                                "Internal error of the demo site</p>"
                                "</body></html>",
                            "text/html");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    if (!m_options.serviceFolder.isEmpty() && !s.set_mount_point("/service", S(m_options.serviceFolder)))
        std::fprintf(stderr, "service folder %s does not exist: not served\n",
                     S(m_options.serviceFolder).c_str());

    auto page = [this](httplib::Response& res, std::string html) { sendPage(res, std::move(html)); };

    classicRoutes();
    s.Get("/account/login/", [page](const httplib::Request&, httplib::Response& res) {
        page(res,
             "<html><head><title>登录</title></head><body><form id=\"login\" method=\"post\" "
             "action=\"/account/login/\"><input name=\"user\" /><input type=\"password\" name=\"pass\" />"
             "<button type=\"submit\">登录</button></form><div id=\"footer\"></div></body></html>");
    });
    // Any user name with the password "demo" logs in: a session cookie for the whole site.
    s.Post("/account/login/", [page](const httplib::Request& req, httplib::Response& res) {
        if (req.get_param_value("user").empty() || req.get_param_value("pass") != "demo") {
            res.status = 403;
            return page(res, "<html><head><title>登录失败</title></head><body><p>密码错误</p></body></html>");
        }
        res.set_header("Set-Cookie", "demo_session=" + req.get_param_value("user") + "-ok; Path=/; HttpOnly");
        page(res, "<html><head><title>登录成功</title></head><body><p>登录成功</p></body></html>");
    });
    storeRoutes();
    s.set_error_handler([this](const httplib::Request&, httplib::Response& res) {
        if (res.status == 404 && res.body.empty()) sendNotFound(res);
    });
}
