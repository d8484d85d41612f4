// The one HTTP request routine of the system: records, tries with pauses, size limits,
// stop marker, gzip inflation, charset choice, download straight to a file.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

enum : unsigned {
    FETCH_CACHE_WRITE = 1, // a gzip body is inflated before the minBodyLength test
    FETCH_NO_RELOAD = 2,   // no cache here: kept for the callers' flag values
};

enum : unsigned {
    TEXT_INFLATE = 1,
    TEXT_UTF8 = 2,
    TEXT_EUCKR = 4,
    TEXT_BIG5 = 8,
    TEXT_AUTO = 16,
};

// A page body (raw, and again after inflating) is held in memory: above this it fails like any failed
// page. The largest real list page is a few hundred KB; pictures go to files and are not capped by it.
constexpr qsizetype MAX_PAGE_BYTES = qsizetype(8) << 20;
// A page must arrive whole within this time, however it trickles (pictures have no such limit).
constexpr int32_t PAGE_TIME_LIMIT_MS = 120000;

// A site that answers 429 or 503 is busy: the request waits (Retry-After, seconds or a date, up to
// BUSY_WAIT_CAP_SEC; without it 2, 4, 8 … seconds) and asks again, at most BUSY_WAITS times; these waits
// are not tries. 403, 404, 410 and 567 are final: no further try, no pause.
constexpr int BUSY_WAITS = 4;
constexpr int BUSY_WAIT_CAP_SEC = 60;
// The seconds to wait for a busy answer with these headers, after `waited` earlier waits.
int BusyWaitSeconds(const QString& rawHeaders, int waited);
// The progress text while a request waits for a busy site.
QString BusyWaitText(int seconds);

struct ST_URLREQUEST {
    QString url;
    QString verb = QStringLiteral("GET");
    QString headers;       // extra lines separated by CR LF, no final CR LF
    QByteArray stopMarker; // reading ends once a plain page body holds it
    QString outputPath;    // when set, the body goes to this file
    int32_t readTimeoutMs;
    int32_t connectTimeoutMs;
    uint32_t minSizeKb = 0;
    uint32_t maxSizeKb = 0;
    uint32_t minBodyLength = 0;
    int32_t totalTimeoutMs = 0; // whole transfer of one try, 0 = none
    uint8_t attempts = 1;
    uint8_t retryPauseSec = 1;
    // Set by a stop request: the transfer in flight and any further try end at once.
    const std::atomic<uint8_t>* abortFlag = nullptr;
    // Told the seconds of each wait a busy site asked for (HTTP 429 or 503), before the wait.
    std::function<void(int seconds)> onBusyWait;

    ST_URLREQUEST(const QString& url, const QString& outputPath, int32_t timeoutMs)
        : url(url), outputPath(outputPath), readTimeoutMs(timeoutMs), connectTimeoutMs(timeoutMs) {}
};

struct ST_URLRESPONSE {
    QString rawHeaders; // the final response's header block, lines ending in CR LF
    QByteArray body;    // exactly as received (empty when it went to a file)
    QByteArray stopMarker;
    bool gzipped = false;
    int64_t bodyLength = 0;     // body bytes of the last try, in memory or written to the file
    long status = 0;            // HTTP status of the final response, 0 when none arrived
    bool refusedBySize = false; // the body was outside the size limits: refused on purpose, not a fault
    QString error;              // why the last try failed, for messages; empty after success
};

bool FetchUrl(ST_URLREQUEST& request, ST_URLRESPONSE& response, unsigned flags);
bool FetchUrlOnce(ST_URLREQUEST& request, ST_URLRESPONSE& response, unsigned flags);
QString ResponseToText(const ST_URLRESPONSE& response, unsigned flags);
// Keeps what was inflated before a failure; the flag tells whether the stream ended cleanly.
// Output beyond the limit is a failure with nothing kept: a small bomb must not fill memory.
std::pair<QByteArray, bool> InflateBody(const QByteArray& bytes, qsizetype limit = MAX_PAGE_BYTES);
QString ResolveHostAddress(const QString& host);

// Once per process, before any thread fetches (FetchUrl also makes sure of it).
void NetGlobalInit();
// Body bytes received by every request since the start, for progress and speed displays.
int64_t NetBytesReceived();
