// The one HTTP request routine of the system: the fetch policy (tries with pauses, busy and refusal waits,
// the length test) over the transfer (one try on the loop: size limits, stop marker, download straight to a
// file).
#pragma once

#include "net/CookieStore.h"
#include "net/PageLimits.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

enum : unsigned {
    // A gzip body is measured inflated for the minBodyLength test.
    FETCH_MEASURE_INFLATED = 1,
};

// A site that answers 429 or 503 is busy: the request waits (Retry-After, seconds or a date, up to
// BUSY_WAIT_CAP_SEC; without it 2, 4, 8 … seconds) and asks again, at most BUSY_WAITS times; these waits
// are not tries. A front that refuses a request (567: too many at once or too fast, or it wants its home
// page visited first) is asked again after 1, 2 and 4 seconds (or its Retry-After), at most REFUSED_WAITS
// times; these waits are not tries either. When the site answered other requests since a request's last
// wait, it throttles rather than refuses everyone: that request's waits count from the first again, up to
// BUSY_WAITS_MOST waits in all. 403, 404 and 410 are final: no further try, no pause.
constexpr int BUSY_WAITS = 4;
constexpr int REFUSED_WAITS = 3;
constexpr int BUSY_WAITS_MOST = 16;
constexpr int BUSY_WAIT_CAP_SEC = 60;
constexpr int BUSY_WAIT_FIRST_SEC = 2; // the first wait without a Retry-After
// The seconds to wait for a busy answer with these headers, after `waited` earlier waits.
int BusyWaitSeconds(const QString& rawHeaders, int waited);
// The seconds to wait for a refusal (567) with these headers, after `waited` earlier waits.
int RefusedWaitSeconds(const QString& rawHeaders, int waited);
// The progress text while a request waits for a busy site.
QString BusyWaitText(int seconds);

struct FetchRequest {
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
    // An answer with this status or above is a failed try (its body is not read); 0: every status is an
    // answer. A body that goes to a file always fails from 400: an error page is never saved as a picture.
    int32_t failStatusFrom = 0;
    uint8_t attempts = 1;
    uint8_t retryPauseSec = 1;
    // Set by a stop request: the transfer in flight and any further try end at once.
    const std::atomic<uint8_t>* abortFlag = nullptr;
    // Told the seconds of each wait a busy or refusing site asked for (HTTP 429, 503 or 567), before the
    // wait.
    std::function<void(int seconds)> onBusyWait;
    // Waits for a refusal (567) before the request fails; and what is done once, before the first of them
    // (a store page visits the store's home page for its cookies).
    uint8_t refusedWaits = REFUSED_WAITS;
    std::function<void()> onFirstRefusal;
    // Sent with this request only, over the store's cookie of the same name, domain and path: never taken
    // into the cookie store (a password not yet accepted).
    QList<Cookie> requestCookies;
    // A body that goes to a file is given to it (its first bytes and the answer's Content-Type) before it
    // gets its name: a cause returned fails the try and no file is kept (an error page sent as a picture).
    std::function<QString(const QByteArray& head, const QString& contentType)> checkBody;

    FetchRequest(const QString& url, const QString& outputPath, int32_t timeoutMs)
        : url(url), outputPath(outputPath), readTimeoutMs(timeoutMs), connectTimeoutMs(timeoutMs) {}
};

enum class FetchStatus : uint8_t {
    Ok,      // an answer within the request's limits
    Failed,  // none: error says why
    Refused, // the body was outside the size limits: left out on purpose, not a fault
};

struct FetchResult {
    FetchStatus status = FetchStatus::Failed;
    long httpCode = 0;    // HTTP status of the final response, 0 when none arrived
    QString error;        // why the last try failed, for messages; empty after success
    int64_t bytes = 0;    // body bytes of the last try, in memory or written to the file
    QString finalAddress; // where the last try ended, after its redirects
    QString rawHeaders;   // the final response's header block, lines ending in CR LF
    QByteArray body;      // exactly as received (empty when it went to a file)
    QByteArray head;      // the first bytes (32 at most) of a body that went to a file
    QByteArray stopMarker;
    bool gzipped = false;
    bool untrusted = false; // the site's certificate was refused: no further try could change that
    // The try ended because the connection it shared stopped passing data: one more try, on a new
    // connection, is worth it whatever the attempts.
    bool stalled = false;

    bool ok() const { return status == FetchStatus::Ok; }
    bool refusedBySize() const { return status == FetchStatus::Refused; }
};

// The fetch policy: every try of the request, with the busy and refusal waits (the first refusal's visit
// included) and the pauses between tries. flags: FETCH_MEASURE_INFLATED. firstTry: the answer of a first try
// already made (net/FetchTry.h), which the policy goes on from.
FetchResult FetchUrl(FetchRequest& request, unsigned flags = 0, FetchResult* firstTry = nullptr);
// Whether the answer of a first try ends the request as it is (FetchUrl would return it at once); when it
// does, what the policy learns of the site from it is learnt here. (A busy answer's wait is the loop's to
// hold from the moment it arrives: see net/TransfersPerHost.h.)
bool FirstTryEnds(const FetchRequest& request, const FetchResult& first);
// The transfer: one try on the transfer loop, its body in memory or in the request's file.
FetchResult FetchUrlOnce(FetchRequest& request);

// Opens a connection to the address's host for the requests about to follow, without waiting: its handshakes
// then overlap the work before them. Sends one HEAD of the host's root; once a minute per host.
void WarmUpConnection(const QString& address);

// Once per process, before any thread fetches (FetchUrl also makes sure of it).
void NetGlobalInit();
// Body bytes received by every request since the start, for progress and speed displays.
int64_t NetBytesReceived();
