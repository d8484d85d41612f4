#include "net/HttpFetch.h"

#include "base/DebugLog.h"
#include "net/Inflate.h"
#include "net/StalledConnections.h"
#include "net/TransfersPerHost.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

namespace {

// Retry-After's seconds (a number or an HTTP date, at most BUSY_WAIT_CAP_SEC), -1 without a usable one.
int RetryAfterSeconds(const QString& rawHeaders) {
    int seconds = -1;
    for (const QString& line : rawHeaders.split(QStringLiteral("\r\n"))) {
        if (!line.startsWith(QLatin1String("retry-after:"), Qt::CaseInsensitive)) continue;
        const QString value = line.mid(12).trimmed();
        bool number = false;
        const qlonglong n = value.toLongLong(&number);
        if (number) {
            seconds = int(std::clamp<qlonglong>(n, 0, BUSY_WAIT_CAP_SEC));
        } else {
            // An HTTP date ends in "GMT", which the RFC 2822 reader wants as an offset.
            QString date = value;
            if (date.endsWith(QLatin1String(" GMT"))) date = date.chopped(4) + QStringLiteral(" +0000");
            const QDateTime at = QDateTime::fromString(date, Qt::RFC2822Date);
            if (at.isValid())
                seconds =
                    int(std::clamp<qint64>(QDateTime::currentDateTimeUtc().secsTo(at), 0, BUSY_WAIT_CAP_SEC));
        }
    }
    return seconds;
}

} // namespace

int BusyWaitSeconds(const QString& rawHeaders, int waited) {
    const int seconds = RetryAfterSeconds(rawHeaders);
    if (seconds >= 0) return seconds;
    return std::min(BUSY_WAIT_FIRST_SEC << std::clamp(waited, 0, 10), BUSY_WAIT_CAP_SEC);
}

int RefusedWaitSeconds(const QString& rawHeaders, int waited) {
    const int seconds = RetryAfterSeconds(rawHeaders);
    if (seconds >= 0) return seconds;
    return std::min(1 << std::clamp(waited, 0, 10), BUSY_WAIT_CAP_SEC);
}

QString BusyWaitText(int seconds) {
    return QCoreApplication::translate("HttpFetch", "网站繁忙，%1秒后重试......").arg(seconds);
}

namespace {

// A site that answered busy is left alone by every request to it until its wait is over: the requests that
// waited then find room, instead of losing it again to workers that never waited.
std::mutex g_busyLock;
std::map<QString, Clock::time_point> g_busyUntil;

void NoteBusy(const QString& site, int seconds) {
    const auto now = Clock::now();
    Clock::time_point quietUntil;
    {
        std::lock_guard guard(g_busyLock);
        std::erase_if(g_busyUntil, [&](const auto& entry) { return entry.second <= now; });
        Clock::time_point& until = g_busyUntil[site];
        until = std::max(until, now + std::chrono::seconds(seconds));
        quietUntil = until;
    }
    // What already waits in the loop for room holds back too, not only what asks from now on.
    HoldTransfersUntil(site.toStdString(), quietUntil);
}

// Answers of each site that were neither busy nor refused: a request that waited for the site while others
// got through was throttled, not shut out.
std::map<QString, uint64_t> g_answered;

void NoteAnswered(const QString& site) {
    std::lock_guard guard(g_busyLock);
    ++g_answered[site];
}

uint64_t Answered(const QString& site) {
    std::lock_guard guard(g_busyLock);
    const auto it = g_answered.find(site);
    return it == g_answered.end() ? 0 : it->second;
}

Clock::time_point BusyUntil(const QString& site) {
    std::lock_guard guard(g_busyLock);
    const auto it = g_busyUntil.find(site);
    return it == g_busyUntil.end() ? Clock::time_point() : it->second;
}

} // namespace

bool FirstTryEnds(const FetchRequest& request, const FetchResult& first) {
    if (request.attempts == 0 || !first.ok() || request.minBodyLength != 0) return false;
    if (first.httpCode > 0 && first.httpCode < 400) NoteAnswered(StalledConnections::SiteOf(request.url));
    return true;
}

FetchResult FetchUrl(FetchRequest& request, unsigned flags, FetchResult* firstTry) {
    FetchResult response;
    response.stopMarker = request.stopMarker;
    response.finalAddress = request.url;
    // The last try's answer, a failure whatever the try made of it (a busy answer, a page too short).
    const auto failed = [&response] {
        if (response.ok()) response.status = FetchStatus::Failed;
        return std::move(response);
    };
    if (request.attempts == 0) return failed();
    const auto aborted = [&] { return request.abortFlag && request.abortFlag->load(); };
    const auto pauseUntil = [&](Clock::time_point until) {
        while (Clock::now() < until && !aborted())
            std::this_thread::sleep_for(
                std::min<Clock::duration>(std::chrono::milliseconds(50), until - Clock::now()));
    };
    const auto pause = [&](std::chrono::milliseconds ms) { pauseUntil(Clock::now() + ms); };
    const QString site = StalledConnections::SiteOf(request.url);
    int waited = 0;
    int refusals = 0;
    int allWaits = 0;
    bool visited = false;
    uint64_t answered = Answered(site);
    // Since this request's last wait, the site answered others: it throttles, so the waits count again from
    // the first (within BUSY_WAITS_MOST).
    const auto throttledOnly = [&] {
        const uint64_t now = Answered(site);
        if (now == answered) return;
        answered = now;
        waited = 0;
        refusals = 0;
    };
    bool triedFresh = false; // the one try more after a connection found dead
    for (unsigned tries = 1;;) {
        if (firstTry) {
            response = std::move(*std::exchange(firstTry, nullptr));
        } else {
            pauseUntil(BusyUntil(site)); // another request was told to wait: so is this one
            if (aborted()) return failed();
            response = FetchUrlOnce(request);
        }
        const bool ok = response.ok();
        const long status = response.httpCode;
        if (status > 0 && status < 400) NoteAnswered(site);
        if (status == 429 || status == 503 || status == 567) {
            throttledOnly();
            if (allWaits++ >= BUSY_WAITS_MOST) return failed();
        }
        if (status == 429 || status == 503) {
            if (response.error.isEmpty()) response.error = QStringLiteral("HTTP %1").arg(status);
            if (waited >= BUSY_WAITS || aborted()) return failed();
            const int seconds = BusyWaitSeconds(response.rawHeaders, waited++);
            qCDebug(lcNet) << "site busy, waiting" << seconds << "s";
            NoteBusy(site, seconds);
            if (request.onBusyWait) request.onBusyWait(seconds);
            pause(std::chrono::seconds(seconds));
            if (aborted()) return failed();
            continue; // a wait is not a try
        }
        if (status == 567) {
            if (refusals >= request.refusedWaits || aborted()) return failed();
            if (!std::exchange(visited, true) && request.onFirstRefusal) {
                request.onFirstRefusal();
                answered = Answered(site); // the visit's own answer is no other request getting through
            }
            const int seconds = RefusedWaitSeconds(response.rawHeaders, refusals++);
            qCDebug(lcNet) << "refused, waiting" << seconds << "s";
            if (request.onBusyWait) request.onBusyWait(seconds);
            pause(std::chrono::seconds(seconds));
            if (aborted()) return failed();
            continue; // nor is this one
        }
        if (ok) {
            if (request.minBodyLength == 0) return response;
            const qsizetype length =
                ((flags & FETCH_MEASURE_INFLATED) && response.gzipped)
                    ? InflateBody(response.body).first.size()
                    : (request.outputPath.isEmpty() ? response.body.size() : qsizetype(response.bytes));
            if (length > qsizetype(request.minBodyLength)) return response;
        }
        if (aborted()) return failed();
        if (status == 403 || status == 404 || status == 410 || response.untrusted)
            return failed(); // asking again changes nothing
        if (response.stalled && !std::exchange(triedFresh, true)) {
            continue; // the site never answered it: a new connection is asked at once, and it is no try
        }
        // The pause follows every failed try, the last one included.
        pause(std::chrono::seconds(request.retryPauseSec));
        if (tries >= request.attempts || aborted()) return failed();
        ++tries;
    }
}
