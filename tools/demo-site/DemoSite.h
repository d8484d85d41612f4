// A local web site in the shape of the photo site: member album lists, album detail pages,
// original-picture pages, pictures (Referer required), a password page unlocked by a cookie.
// Everything is generated from a seed, so a run is repeatable.
#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

struct DemoPhoto {
    QString id;
    QString title;
    QString description;
    bool png = false;            // PNG bytes behind a ".jpg" address
    bool originalHidden = false; // the original page refuses to show the picture
    bool failing = false;        // the picture answers 503 while the site's faults are on
    bool video = false;          // the store markup: a video item, not a picture
    // A video's data-videoformats ("v720p,v480p": transcoded copies exist; "transcoding": only the uploaded
    // file) and the extension of its uploaded file (".mp4" or ".mov").
    QString videoFormats;
    QString videoExt;
    bool missing = false;         // the store markup: the picture (or every copy of the video) answers 404
    bool originalMissing = false; // the store markup: its original answers 404, its big copy is there
    // The store markup, while the site's faults are on: the picture answers 200 with a page of text, or with
    // nothing at all.
    // Or, removed from the photo host, with its storage's error document (200, XML "NoSuchKey").
    enum class WrongBody { None, Html, Empty, NoSuchKey } wrongBody = WrongBody::None;
    QString storeExt; // the store markup: its address's extension (empty: ".png" or ".jpg" by the bytes)
};

enum class DemoCover {
    Picture,    // a small JPEG
    None,       // the list shows no cover address
    NotAPicture // the cover address answers with text
};

struct DemoAlbum {
    DemoCover cover = DemoCover::Picture;
    QString id;
    QString name;
    QString description;
    int listedCount = 0;  // the count the list page states
    QString password;     // not empty: protected
    bool removed = false; // the store markup: still listed, its page says "该相册已不存在" (404)
    bool busy =
        false; // the store markup, while the site's faults are on: its pages show no item (a busy site)
    // The store markup: the first this many reads of its pages show only its first shortTo items (pages a
    // busy site cut short).
    int shortReads = 0;
    int shortTo = 0;
    std::vector<DemoPhoto> photos;
};

enum class DemoLayout {
    Classic, // www host, /photos/MEMBER/albums/ pages
    Store,   // the member as a store on its own sub-host MEMBER.x.localhost, in the store markup
};

struct DemoOptions {
    uint64_t seed = 2014;
    QString member = QStringLiteral("demo");
    int albums = 6;
    int albumsPerPage = 4;
    int photos = 12;
    int photosPerPage = 10;
    int64_t pictureBytes = 40 * 1024; // big pictures; small is a quarter, original one and a half
    int latencyMs = 0;
    bool gzip = true;
    bool upperSetCase = false; // boxes marked class="SetCase instead of class="set-case">
    int lockedAlbum = 2;       // index of the protected album, -1 for none
    int threads = 64;
    QString serviceFolder;           // served under /service/ when set (configuration service pages)
    bool originalsNeedLogin = false; // original pages show the "log in" notice without the session cookie
    // Both layouts are always served; this one is the address the site announces (and the store markup
    // also has video items).
    DemoLayout layout = DemoLayout::Classic;
    // Further stores in the store layout beside the member, each with albums of its own: the k-th (from 1,
    // the member's name and repeated names left out) numbers its albums from 3000 + k * 10000 and draws their
    // names from its own seed. The store's rules below (storePassword, suspended, removedAlbum) and
    // lockedAlbum are the member's alone; the front's (Accept-Language, visitFirst, refuseStore, the rate
    // limit), the faults and the list paging hold for all.
    QStringList otherStores;
    int rateLimit = 0; // above this many requests in a second: 429 with Retry-After (0: no limit)
    int atOnce =
        0; // above this many requests to one host in flight at once: 567, as the live front (0: none)
    // The answer past either limit: 429 (with Retry-After) or 567 (without); 0: 429 past the rate, 567 past
    // the number at once.
    int throttleStatus = 0;
    // While the faults are on: this list page (both layouts) and this page of every album (classic detail
    // pages, store album pages) answer 500 with a page of text (0: none).
    int failingListPage = 0;
    int failingAlbumPage = 0;
    int slowListPage = 0; // this list page (both layouts) answers later than the others (0: none)
    int slowListPageMs = 300;
    // While the faults are on, in the store markup: this list page answers 200 without an album card, or 404;
    // this page of every album shows no item (a busy site's pages; 0: none).
    int emptyListPage = 0;
    int missingListPage = 0;
    int emptyAlbumPage = 0;
    // The store markup, the member's store only: pages that never end: list page N shows one album of its own
    // and announces N + 1 pages.
    bool endlessListPages = false;
    // The port the site's addresses name, in its pages and in the Referer it wants (0: the port it listens
    // on): a front before it, such as a TLS proxy, is reached there.
    int publicPort = 0;
    // The store's own rules. Its pages always answer 567 to a request without Accept-Language, as the real
    // site's front does to plain HTTP clients.
    QString storePassword;   // not empty: every store page shows the lock form until "indexlockcode" holds it
    bool suspended = false;  // every store page is the suspended store's ("暂停访问")
    bool visitFirst = false; // store pages answer 567 until the home page's cookie is there
    bool refuseStore = false; // store pages always answer 567 (a client the front has blocked)
    int removedAlbum = -1;    // index of an album the store removed, -1 for none
    // The number of pages a store's list page announces, whatever it has (0: the true number); past its last
    // page the store shows that page again, no album, or a 404.
    int announcedListPages = 0;
    enum class PastLastPage { Repeat, Empty, NotFound } pastLastListPage = PastLastPage::Repeat;
};

struct DemoStats {
    std::atomic<int> listPages{0}, albumPages{0}, detailPages{0}, originalPages{0}, pictures{0}, refused{0},
        covers{0}, requests{0}, rateLimited{0}, storeRefused{0}, homeVisits{0}, failedPages{0}, videos{0},
        lockCodesSeen{0}; // store pages asked for with a store password's cookie
    std::atomic<int> picturesInFlight{0}, maxPicturesInFlight{0}, originalsInFlight{0},
        maxOriginalsInFlight{0}, albumPagesInFlight{0}, maxAlbumPagesInFlight{0};
    std::mutex orderLock;
    std::vector<std::string> pictureOrder; // picture paths in the order their requests arrived
    std::vector<std::string> order() {     // a copy, safe while requests are still served
        std::lock_guard guard(orderLock);
        return pictureOrder;
    }
    std::vector<std::string> requestLog; // every request's path, in the order they arrived
    std::vector<std::string> log() {
        std::lock_guard guard(orderLock);
        return requestLog;
    }
};

// Counts a request in flight for as long as it lives, and the most there were at once.
class InFlight {
public:
    InFlight(std::atomic<int>& now, std::atomic<int>& most) : m_now(now) {
        const int n = ++m_now;
        int seen = most.load();
        while (n > seen && !most.compare_exchange_weak(seen, n)) {
        }
    }
    ~InFlight() { --m_now; }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

private:
    std::atomic<int>& m_now;
};

class DemoSite {
public:
    explicit DemoSite(const DemoOptions& options);
    ~DemoSite();

    // Editable before start(), and between requests: tests shape the albums they need. albumsOf() and
    // addAlbum() throw std::invalid_argument for a store that is not served.
    std::vector<DemoAlbum>& albums() { return m_stores.front().albums; }
    std::vector<DemoAlbum>& albumsOf(const QString& store);
    // The store grows: one more album, generated as its others, first in its list as the newest.
    DemoAlbum& addAlbum(const QString& store);
    const DemoOptions& options() const { return m_options; }
    DemoStats& stats() { return m_stats; }

    // Port 0 picks a free one. Returns the port.
    int start(int port = 0, const std::string& host = "127.0.0.1");
    void stop();
    // For another thread while one waits in wait(): ends the listening, wait() then returns.
    void requestStop();
    // Blocks until the site stops listening (for the command-line site).
    void wait();
    std::string base() const { return m_base; } // where it listens: "http://127.0.0.1:PORT"
    // The addresses below name the public port: options().publicPort, or the one given here (for a front
    // started after the site, on the site's port), or else the port it listens on. Thread-safe.
    void setPublicPort(int port) { m_publicPort = port; }
    std::string hostPort() const; // "127.0.0.1:PORT", for the site host settings
    QString memberListAddress() const;
    std::string storeBase() const;                       // the store layout: "http://MEMBER.x.localhost:PORT"
    std::string storeBaseOf(const QString& store) const; // "http://STORE.x.localhost:PORT"
    std::string photoBase() const;                       // the store pictures: "//photo.localhost:PORT"
    std::string altHost() const;                         // "x.localhost:PORT", for the second-host setting
    // Every store is also served on a further store domain: "http://STORE.zx.localhost:PORT", and
    // "zx.localhost:PORT" for the store-hosts setting.
    std::string secondStoreBaseOf(const QString& store) const;
    std::string secondStoreHost() const;
    std::string videoHost() const; // "video.localhost:PORT", for the video-host setting

    // Failing pictures heal when the faults are turned off (thread-safe, also while serving).
    void setFaults(bool on) { m_faults = on; }

    static QByteArray PictureBytes(uint64_t seed, uint64_t photoKey, int64_t size, bool png);

private:
    struct Store {
        QString name;
        uint64_t seed = 0;
        int firstId = 0;
        int made = 0; // albums generated so far: the next one's number
        std::vector<DemoAlbum> albums;
    };

    void routes();
    void classicRoutes();
    void storeRoutes();
    // The store's front, its lock and its suspension: true when the request was answered with one of them.
    bool storeGate(const httplib::Request& req, httplib::Response& res, const Store& store);
    void sendStoreList(const httplib::Request& req, httplib::Response& res, const Store& store,
                       const std::string& path, const std::vector<const DemoAlbum*>& shown);
    Store* storeNamed(const QString& name);
    Store& servedStore(const QString& name);         // throws when not served
    Store* storeOfHost(const httplib::Request& req); // from "NAME.x.localhost"
    DemoAlbum makeAlbum(Store& store);
    void sendPage(httplib::Response& res, std::string html) const;
    void sendNotFound(httplib::Response& res) const;
    DemoAlbum* album(const std::string& id) { return album(albums(), id); } // the member's
    static DemoAlbum* album(std::vector<DemoAlbum>& in, const std::string& id);
    void latency() const;
    std::string publicPort() const;
    std::string pageBase() const; // the classic pages' addresses: "http://127.0.0.1:PORT" on the public port
    bool overRateLimit();
    void throttled(httplib::Response& res, int usual) const; // a refusal past a limit, as throttleStatus says
    bool failingPage(const httplib::Request& req) const;
    // The number of the list page a request asks for, 0 when it asks for none.
    int listPageOf(const httplib::Request& req) const;
    // Pictures are made once and kept (up to a limit), so serving one costs no more than sending it.
    std::shared_ptr<const std::string> picture(uint64_t key, int64_t size, bool png);
    int64_t sizeOf(const std::string& kind) const;

    DemoOptions m_options;
    std::vector<Store> m_stores; // the member's first; never resized after construction
    DemoStats m_stats;
    std::atomic<bool> m_faults{true};
    std::mutex m_readsLock;
    std::map<QString, int> m_albumReads; // reads of each album's pages so far
    std::mutex m_rateLock;
    int64_t m_rateSecond = 0;
    int m_rateCount = 0;
    std::mutex m_inFlightLock;
    std::map<std::string, int> m_inFlight;          // requests in flight, by Host header
    bool takeInFlight(const httplib::Request& req); // false: that host has as many as it takes
    void endInFlight(const httplib::Request& req);
    std::mutex m_cacheLock;
    std::unordered_map<uint64_t, std::shared_ptr<const std::string>> m_cache;
    int64_t m_cacheBytes = 0;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::string m_base;
    int m_port = 0;
    std::atomic<int> m_publicPort{0};
};
