#include "net/StalledConnections.h"

#include "base/DebugLog.h"

#include <QSet>
#include <QUrl>

#include <curl/curl.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>

namespace StalledConnections {

namespace {

// Long enough for every transfer that began on the dead connection to have ended.
constexpr auto kRemembered = std::chrono::minutes(10);
constexpr auto kOwnConnection = std::chrono::seconds(1);

std::mutex g_lock;
std::map<QString, Clock::time_point> g_stalls; // by site: the last stall
QSet<QString> g_oneAtATime;       // TLS sites that answered over HTTP/1.x: each transfer has its connection
std::atomic<int> g_stallCount{0}; // transfers look at the map only when there is something in it

std::optional<Clock::time_point> LastStall(const QString& site) {
    if (g_stallCount.load() == 0) return std::nullopt;
    std::lock_guard guard(g_lock);
    const auto it = g_stalls.find(site);
    if (it == g_stalls.end() || Clock::now() - it->second > kRemembered) return std::nullopt;
    return it->second;
}

} // namespace

QString SiteOf(const QString& url) {
    const QUrl u(url);
    return u.scheme().toLower() + QStringLiteral("://") + u.host().toLower() + u':' +
           QString::number(
               u.port(u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) ? 80 : 443));
}

void NoteProtocol(const QString& site, bool multiplexed) {
    std::lock_guard guard(g_lock);
    if (multiplexed)
        g_oneAtATime.remove(site);
    else
        g_oneAtATime.insert(site);
}

bool Multiplexes(const QString& site) {
    if (!site.startsWith(QLatin1String("https://"))) return false; // plain HTTP is always 1.1
    std::lock_guard guard(g_lock);
    return !g_oneAtATime.contains(site);
}

void NoteStall(const QString& site) {
    qCDebug(lcNet) << "connection of" << site << "stopped answering";
    std::lock_guard guard(g_lock);
    g_stalls[site] = Clock::now();
    g_stallCount = int(g_stalls.size());
}

bool BeganBeforeStall(const QString& site, Clock::time_point began) {
    const std::optional<Clock::time_point> stall = LastStall(site);
    return stall && began < *stall;
}

void AvoidStalled(CURL* curl, const QString& site) {
    const std::optional<Clock::time_point> stall = LastStall(site);
    // Options a handle keeps: set back for every transfer.
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 0L);
    curl_easy_setopt(curl, CURLOPT_MAXLIFETIME_CONN, 0L);
    if (!stall) return;
    const auto since = Clock::now() - *stall;
    // While the dead connection still carries the transfers about to be ended, a new one is opened; after,
    // a connection older than the stall is never taken again (libcurl closes it once nothing uses it).
    if (since < kOwnConnection) curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(
        curl, CURLOPT_MAXLIFETIME_CONN,
        long(std::max<int64_t>(1, std::chrono::duration_cast<std::chrono::seconds>(since).count())));
}

} // namespace StalledConnections
