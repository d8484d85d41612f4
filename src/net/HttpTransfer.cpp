// The transfer: one try of a request on the transfer loop, with its handle, its cookies and its body sink
// (memory, or a file the asking thread opens before and finishes after).
#include "net/FetchTry.h"
#include "net/HttpFetch.h"

#include "base/AtomicFile.h"
#include "base/DebugLog.h"
#include "base/FileDescriptor.h"
#include "base/PendingFile.h"
#include "net/CookieStore.h"
#include "net/Proxy.h"
#include "net/RateLimit.h"
#include "net/StalledConnections.h"
#include "net/TransferFailure.h"
#include "net/TransferLoop.h"
#include "net/TrustedAuthorities.h"

#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kUserAgent = "Mozilla/5.0 (Windows NT 5.1) AppleWebKit/537.36 (KHTML, like Gecko) "
                               "Chrome/44.0.12.87 Safari/537.36";
constexpr long kMaxRedirects = 10;
constexpr qsizetype kMaxHeaderBlock = 1 << 20; // a header block that never ends is cut off here
// libcurl takes at most this many Set-Cookie lines from one response, and afterwards refuses even the
// cookies imported for the handle's next request: such a handle is replaced.
constexpr int kCurlSetCookieCap = 50;

CURLSH* g_share = nullptr;
std::mutex g_shareLocks[CURL_LOCK_DATA_LAST]; // one for each kind of shared data, as libcurl locks them
std::atomic<int64_t> g_bytesReceived{0};

void LockShare(CURL*, curl_lock_data data, curl_lock_access, void*) {
    g_shareLocks[data].lock();
}
void UnlockShare(CURL*, curl_lock_data data, void*) {
    g_shareLocks[data].unlock();
}

struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistFree>;
struct UrlFree {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using ParsedUrl = std::unique_ptr<CURLU, UrlFree>;

// Handles are kept for the next request, whichever thread or try it is: a handle holds its cookie engine and
// the buffers a new one would allocate.
class HandlePool {
public:
    ~HandlePool() {
        for (CURL* curl : m_kept)
            curl_easy_cleanup(curl);
    }
    CURL* take() {
        {
            std::lock_guard guard(m_lock);
            if (!m_kept.empty()) {
                CURL* curl = m_kept.back();
                m_kept.pop_back();
                return curl;
            }
        }
        CURL* curl = curl_easy_init();
        // The cookie engine stays on for the handle's life. The handle is never reset (libcurl's reset
        // leaks the cookie-file list); instead every option below is set on every request.
        if (curl) curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
        return curl;
    }
    void giveBack(CURL* curl) {
        {
            std::lock_guard guard(m_lock);
            if (m_kept.size() < kMostKept) {
                m_kept.push_back(curl);
                return;
            }
        }
        curl_easy_cleanup(curl);
    }

private:
    static constexpr size_t kMostKept = 128;
    std::mutex m_lock;
    std::vector<CURL*> m_kept;
};

HandlePool& Handles() {
    static HandlePool pool;
    return pool;
}

// Enough for every file signature a body is checked against, and for the code of a storage's error document.
constexpr qsizetype kHeadBytes = 512;

struct Transfer {
    explicit Transfer(FetchRequest& request) : req(request) {}
    FetchRequest& req;
    FetchResult resp;
    CURL* curl = nullptr;
    HeaderList headers;        // the handle points at them until the try ends
    QString host;              // of the address, for its cookies
    QList<Cookie> cookiesSent; // what the handle was given: the store takes back only the changes
    bool dropHandle = false;   // the handle took too many cookies to be used again
    QString site;              // the transfers that may share its connection
    LoopTransfer loop;         // the loop's limit of transfers to the site
    const Clock::time_point began = Clock::now();
    Clock::time_point lastActivity = began;
    bool headerBlockEnded = false;
    bool bodyStarted = false;
    bool failed = false;
    bool stoppedByMarker = false;
    bool refusedBySize = false;
    // Opened and finished by the thread that asked, never on the loop's: the loop only writes.
    PendingFile file;
    QByteArray head;              // the first bytes of a body written to a file
    int setCookieLines = 0;       // in the current response
    int mostSetCookieLines = 0;   // in any response of the transfer (redirects included)
    QSet<QByteArray> cookieNames; // every cookie a response of the transfer set, replaced or expired
};

void NoteSetCookie(Transfer& t, const QByteArray& line) {
    static const QByteArray field = "set-cookie:";
    if (line.size() <= field.size() || line.left(field.size()).toLower() != field) return;
    t.mostSetCookieLines = std::max(t.mostSetCookieLines, ++t.setCookieLines);
    const QByteArray pair = line.mid(field.size()).trimmed();
    const qsizetype eq = pair.indexOf('=');
    if (eq > 0) t.cookieNames.insert(pair.left(eq).trimmed());
}

bool RefuseBySize(Transfer& t) {
    t.refusedBySize = true;
    t.resp.error = QStringLiteral("outside the size limits");
    return false;
}

// Before the transfer, on the asking thread: a file made in the body callback would hold up every transfer.
bool OpenBodyFile(Transfer& t) {
    if (t.file.open(t.req.outputPath)) return true;
    qCDebug(lcNet) << "write failed" << errno;
    t.resp.error =
        QStringLiteral("cannot create a file in %1: %2")
            .arg(QFileInfo(t.req.outputPath).absolutePath(), QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    const QByteArray line(data, static_cast<qsizetype>(n));
    if (line.startsWith("HTTP/")) { // a new response (after a redirect or an interim answer)
        t.resp.rawHeaders.clear();
        t.headerBlockEnded = false;
        t.setCookieLines = 0;
    }
    NoteSetCookie(t, line);
    t.resp.rawHeaders += QString::fromLatin1(line);
    if (line == "\r\n" || line == "\n") t.headerBlockEnded = true;
    t.lastActivity = Clock::now();
    if (t.resp.rawHeaders.size() > kMaxHeaderBlock) {
        t.failed = true;
        return 0;
    }
    return n;
}

// What the final response's headers decide, with or without a body: false for an error page that was
// to become a picture (saving it under the picture's name would be corrupt data).
bool TakeFinalHeaders(Transfer& t) {
    t.resp.gzipped = t.resp.rawHeaders.contains(QLatin1String("gzip"));
    curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &t.resp.httpCode);
    int32_t from = t.req.failStatusFrom;
    if (!t.req.outputPath.isEmpty() && (from == 0 || from > 400)) from = 400;
    if (from == 0 || t.resp.httpCode < from) return true;
    t.resp.error = QStringLiteral("HTTP %1").arg(t.resp.httpCode);
    return false;
}

// Runs when the final response's first body bytes arrive.
bool StartBody(Transfer& t) {
    t.bodyStarted = true;
    if (!TakeFinalHeaders(t)) return false;
    curl_off_t announced = -1;
    curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced >= 0) {
        if (announced < curl_off_t(t.req.minSizeKb) * 1024) return RefuseBySize(t);
        if (t.req.maxSizeKb != 0 && announced > curl_off_t(t.req.maxSizeKb) * 1024) return RefuseBySize(t);
        if (t.req.outputPath.isEmpty() && announced > MAX_PAGE_BYTES) {
            t.resp.error = QStringLiteral("page larger than %1 MB").arg(MAX_PAGE_BYTES >> 20);
            return false;
        }
    }
    return true;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    t.lastActivity = Clock::now();
    if (!t.bodyStarted && !StartBody(t)) {
        t.failed = true;
        return 0;
    }
    const int64_t before = t.resp.bytes;
    t.resp.bytes += static_cast<int64_t>(n);
    g_bytesReceived.fetch_add(static_cast<int64_t>(n), std::memory_order_relaxed);
    // The job's rate: this transfer pauses while the bytes it took are paid for; the wait is no stall.
    t.lastActivity = Clock::now();
    if (const Clock::time_point until = TakeFromRate(static_cast<int64_t>(n)); until > t.lastActivity) {
        t.loop.pausedUntil = until;
        t.lastActivity = until;
        // At once: the bytes already read would otherwise keep coming within this turn of the loop.
        t.loop.paused = curl_easy_pause(t.curl, CURLPAUSE_RECV) == CURLE_OK;
    }
    if (t.file.isOpen()) {
        if (t.head.size() < kHeadBytes)
            t.head.append(data, qsizetype(std::min<size_t>(n, size_t(kHeadBytes - t.head.size()))));
        if (!WriteAll(t.file.fd(), data, n)) {
            qCDebug(lcNet) << "write failed" << errno;
            t.resp.error =
                QStringLiteral("write failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            t.failed = true;
            return 0;
        }
    } else {
        t.resp.body.append(data, static_cast<qsizetype>(n));
        if (!t.resp.gzipped && t.req.outputPath.isEmpty() && !t.req.stopMarker.isEmpty()) {
            const qsizetype from = std::max<qsizetype>(0, before - t.req.stopMarker.size() + 1);
            const qsizetype at = t.resp.body.indexOf(t.req.stopMarker, from);
            if (at >= 0) {
                t.resp.body.truncate(at);
                t.resp.bytes = at;
                t.stoppedByMarker = true;
                return 0; // the rest of the page is not needed; the connection is dropped
            }
        }
    }
    if (t.req.maxSizeKb != 0 && t.resp.bytes > int64_t(t.req.maxSizeKb) * 1024) {
        RefuseBySize(t);
        t.failed = true;
        return 0;
    }
    if (!t.file.isOpen() && t.resp.bytes > MAX_PAGE_BYTES) {
        t.resp.error = QStringLiteral("page larger than %1 MB").arg(MAX_PAGE_BYTES >> 20);
        t.failed = true;
        return 0;
    }
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    if (t.req.abortFlag && t.req.abortFlag->load()) return 1;
    // Another transfer found the connection this one shares dead: nothing more comes on it.
    if (StalledConnections::BeganBeforeStall(t.site, std::max(t.began, t.loop.started))) {
        t.resp.error = QStringLiteral("the connection stopped answering");
        t.resp.stalled = true;
        return 1;
    }
    // Each wait has its own limit: a slow but steady body is never cut.
    const int32_t limitMs =
        (t.bodyStarted || t.headerBlockEnded) ? t.req.readTimeoutMs : t.req.connectTimeoutMs;
    // A transfer that waited in the loop for room was idle only since it was sent.
    const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(
        Clock::now() - std::max(t.lastActivity, t.loop.started));
    if (limitMs <= 0 || idle.count() <= limitMs) return 0;
    t.resp.error = QStringLiteral("no data for %1 s").arg(limitMs / 1000.0);
    t.loop.timedOut = true;
    // On a connection every transfer to the site shares, the silence is the connection's.
    if (StalledConnections::Multiplexes(t.site)) {
        StalledConnections::NoteStall(t.site);
        t.resp.stalled = true;
    }
    return 1;
}

QList<Cookie> HandleCookies(CURL* curl) {
    QList<Cookie> out;
    curl_slist* raw = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_COOKIELIST, &raw) != CURLE_OK) return out;
    const HeaderList list(raw);
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    for (const curl_slist* p = list.get(); p; p = p->next) {
        Cookie c;
        // curl lists a cookie the site just expired until it next sends cookies: it is gone.
        if (Cookie::fromNetscapeLine(QByteArray(p->data), c) && (c.expiry == 0 || c.expiry > now))
            out.append(c);
    }
    return out;
}

QString ContentTypeOf(const QString& rawHeaders) {
    for (const QString& line : rawHeaders.split(QStringLiteral("\r\n")))
        if (line.startsWith(QLatin1String("content-type:"), Qt::CaseInsensitive))
            return line.mid(13).section(u';', 0, 0).trimmed().toLower();
    return {};
}

bool FinishFile(Transfer& t, bool ok) {
    if (t.req.outputPath.isEmpty()) return ok;
    if (ok && t.req.checkBody) {
        const QString cause = t.req.checkBody(t.head, ContentTypeOf(t.resp.rawHeaders));
        if (!cause.isEmpty()) {
            t.resp.error = cause;
            ok = false;
        }
    }
    if (!ok) {
        t.file.discard();
        return false;
    }
    if (!t.file.keep()) {
        qCDebug(lcNet) << "write failed" << errno;
        t.resp.error = QStringLiteral("write failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    t.resp.head = t.head.left(32);
    return true;
}

} // namespace

int64_t NetBytesReceived() {
    return g_bytesReceived.load(std::memory_order_relaxed);
}

void NetGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        g_share = curl_share_init();
        curl_share_setopt(g_share, CURLSHOPT_LOCKFUNC, LockShare);
        curl_share_setopt(g_share, CURLSHOPT_UNLOCKFUNC, UnlockShare);
        curl_share_setopt(g_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        // A thread's new connection to a host another thread has met resumes that TLS session: one round
        // trip less than a full handshake.
        curl_share_setopt(g_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        ProcessUmask(); // read (by setting it) before any thread makes files
    });
}

namespace {

QString HostOf(CURLU* url) {
    char* host = nullptr;
    if (curl_url_get(url, CURLUPART_HOST, &host, 0) != CURLUE_OK) return {};
    const QString out = QString::fromUtf8(host);
    curl_free(host);
    return out;
}

HeaderList HeaderLines(const QString& headers) {
    curl_slist* list = nullptr;
    for (const QString& line : headers.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        curl_slist* grown = curl_slist_append(list, line.toUtf8().constData());
        if (!grown) break;
        list = grown;
    }
    return HeaderList(list);
}

// The options that decide which kept connection a request may use (and how a new one is made): the same for
// every handle, so any request can take a connection another opened.
void SetUpConnection(CURL* curl, const QByteArray& url) {
    curl_easy_setopt(curl, CURLOPT_SHARE, g_share);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    // HTTP/2 where a TLS server offers it (ALPN), HTTP/1.1 otherwise.
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_2TLS);
    // Over TLS, transfers that start together wait for the first connection to a host rather than each
    // opening one: over HTTP/2 they all become its streams, and its ALPN answer lets them go on at once
    // otherwise. Over plain HTTP (always 1.1) a waiting transfer would wait for another's end.
    curl_easy_setopt(curl, CURLOPT_PIPEWAIT, long(url.startsWith("https:") || url.startsWith("HTTPS:")));
    ApplyProxy(curl);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    ApplyTrustedAuthorities(curl);
    StalledConnections::AvoidStalled(curl, StalledConnections::SiteOf(QString::fromUtf8(url)));
}

// Every option of one request; the handle keeps none of an earlier request's.
void SetUpHandle(CURL* curl, Transfer& t, const QByteArray& url, const QByteArray& verb,
                 curl_slist* headers) {
    const FetchRequest& request = t.req;
    SetUpConnection(curl, url);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // Large reads: a big picture costs fewer callbacks and write calls; under a rate limit small ones keep
    // the rate even.
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, RateLimit() > 0 ? 16L * 1024 : 256L * 1024);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verb == "GET" ? nullptr : verb.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(0, request.connectTimeoutMs)));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(std::max(0, request.totalTimeoutMs)));
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
}

// The handle gets a fresh copy of the program's cookies for its host; the request's own count as sent.
void GiveCookies(Transfer& t) {
    t.cookiesSent = CookieStore::Shared().listFor(t.host);
    for (const Cookie& own : std::as_const(t.req.requestCookies)) {
        t.cookiesSent.removeIf([&own](const Cookie& c) { return c.sameKey(own); });
        t.cookiesSent.append(own);
    }
    curl_easy_setopt(t.curl, CURLOPT_COOKIELIST, "ALL");
    for (const Cookie& c : std::as_const(t.cookiesSent))
        curl_easy_setopt(t.curl, CURLOPT_COOKIELIST, c.toNetscapeLine().constData());
}

// The store takes back what the response changed.
void TakeCookies(Transfer& t) {
    CookieStore::Shared().merge(t.cookiesSent, HandleCookies(t.curl), t.cookieNames);
}

// The proxy of the program's setting was never reached (a proxy that answered is no such case: its CONNECT
// answer is known then).
bool ProxyUnreachable(CURL* curl, CURLcode rc) {
    if (Proxy().isEmpty()) return false; // the environment's proxy: libcurl's words say which
    if (rc == CURLE_COULDNT_RESOLVE_PROXY) return true;
    if (rc != CURLE_COULDNT_CONNECT) return false;
    long connectCode = 0;
    return curl_easy_getinfo(curl, CURLINFO_HTTP_CONNECTCODE, &connectCode) == CURLE_OK && connectCode == 0;
}

// Whether the try succeeded, with the reason when not; the handle is dropped after a cookie flood.
bool FinishTry(CURL* curl, Transfer& t, CURLcode rc) {
    const FetchRequest& request = t.req;
    FetchResult& response = t.resp;
    char* effective = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        response.finalAddress = QString::fromUtf8(effective);
    bool ok = !t.failed && (rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && t.stoppedByMarker));
    if (ok && !t.bodyStarted) ok = TakeFinalHeaders(t); // no body bytes at all: the headers still decide
    if (ok) {
        if (response.bytes < int64_t(request.minSizeKb) * 1024) ok = RefuseBySize(t);
        if (request.maxSizeKb != 0 && response.bytes > int64_t(request.maxSizeKb) * 1024)
            ok = RefuseBySize(t);
    }
    if (!ok && response.error.isEmpty()) {
        const bool stopped = request.abortFlag && request.abortFlag->load();
        response.error = stopped ? QStringLiteral("stopped") : QString::fromUtf8(curl_easy_strerror(rc));
        response.untrusted = !stopped && rc == CURLE_PEER_FAILED_VERIFICATION;
        if (response.untrusted) response.error = UntrustedCertificateCause(response.error);
        long osError = 0;
        if (!stopped && rc == CURLE_COULDNT_CONNECT &&
            curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError) == CURLE_OK && osError != 0)
            response.error +=
                QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(int(osError))));
        if (!stopped && ProxyUnreachable(curl, rc))
            response.error = UnreachableProxyCause(ProxyHostPort(), response.error);
    }
    if (!ok) qCDebug(lcNet) << "try failed:" << response.error;
    long version = 0;
    if (response.httpCode > 0 && curl_easy_getinfo(curl, CURLINFO_HTTP_VERSION, &version) == CURLE_OK &&
        version != 0)
        StalledConnections::NoteProtocol(t.site, version >= CURL_HTTP_VERSION_2_0);
    t.dropHandle = t.mostSetCookieLines >= kCurlSetCookieCap;
    return FinishFile(t, ok);
}

// Everything before the loop, on the asking thread: the address, the handle, the body's file, the cookies.
// False when the try cannot start (resp says why).
bool SetUpTry(Transfer& t) {
    FetchRequest& request = t.req;
    t.resp.stopMarker = request.stopMarker;
    t.resp.finalAddress = request.url;
    const QByteArray url = request.url.toUtf8();
    const ParsedUrl parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.constData(), 0) != CURLUE_OK) {
        t.resp.error = QStringLiteral("not a web address");
        return false;
    }
    NetGlobalInit();
    t.curl = Handles().take();
    if (!t.curl) {
        t.resp.error = QStringLiteral("out of memory");
        return false;
    }
    t.site = StalledConnections::SiteOf(request.url);
    t.host = HostOf(parsed.get());
    t.loop.host = t.site.toStdString();
    t.loop.abort = request.abortFlag;
    t.loop.ahead = request.outputPath.isEmpty();
    qCDebug(lcNet) << "fetch" << request.url.section(QLatin1Char('?'), 0, 0);
    t.headers = HeaderLines(request.headers);
    if (!request.outputPath.isEmpty() && !OpenBodyFile(t)) return false;
    SetUpHandle(t.curl, t, url, request.verb.toUtf8(), t.headers.get());
    GiveCookies(t);
    return true;
}

// Everything after the loop, on the asking thread: the cookies, the checks, the file's name.
FetchResult EndTry(Transfer& t, CURLcode rc) {
    TakeCookies(t);
    if (FinishTry(t.curl, t, rc))
        t.resp.status = FetchStatus::Ok;
    else if (t.refusedBySize)
        t.resp.status = FetchStatus::Refused;
    return std::move(t.resp);
}

void GiveBackHandle(Transfer& t) {
    if (!t.curl) return;
    if (t.dropHandle)
        curl_easy_cleanup(t.curl);
    else
        Handles().giveBack(t.curl);
    t.curl = nullptr;
}

} // namespace

FetchResult FetchUrlOnce(FetchRequest& request) {
    Transfer t(request);
    if (!SetUpTry(t)) {
        GiveBackHandle(t);
        return std::move(t.resp);
    }
    const CURLcode rc = PerformOnLoop(t.curl, t.loop);
    FetchResult result = EndTry(t, rc);
    GiveBackHandle(t);
    return result;
}

struct FetchTry::State {
    explicit State(FetchRequest& request) : t(request) {}
    Transfer t;
    CURLcode rc = CURLE_OK;
    bool set = false; // set up, and not finished
};

FetchTry::FetchTry(FetchRequest& request) : m_state(std::make_unique<State>(request)) {}

FetchTry::~FetchTry() {
    GiveBackHandle(m_state->t);
}

bool FetchTry::start(std::function<void()> ended) {
    State& s = *m_state;
    if (!SetUpTry(s.t)) return false;
    s.set = true;
    StartOnLoop(s.t.curl, s.t.loop, [&s, ended = std::move(ended)](CURLcode rc) {
        s.rc = rc;
        ended();
    });
    return true;
}

FetchResult FetchTry::finish() {
    State& s = *m_state;
    if (!s.set) return std::move(s.t.resp); // it never started: resp says why
    s.set = false;
    FetchResult result = EndTry(s.t, s.rc);
    GiveBackHandle(s.t);
    return result;
}

void WarmUpConnection(const QString& address) {
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) return;
    const QString origin =
        url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
            .toString();
    {
        static std::mutex lock;
        static std::map<QString, Clock::time_point> warmed;
        const auto now = Clock::now();
        std::lock_guard guard(lock);
        std::erase_if(warmed,
                      [&](const auto& entry) { return now - entry.second > std::chrono::minutes(1); });
        if (!warmed.emplace(origin, now).second) return;
    }
    NetGlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) return;
    SetUpConnection(curl, (origin + u'/').toUtf8()); // libcurl copies the address
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 15000L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 30000L);
    StartOnLoop(curl, StalledConnections::SiteOf(origin).toStdString());
}
