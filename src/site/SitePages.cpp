#include "site/SitePages.h"

#include "net/Inflate.h"
#include "net/ResponseText.h"
#include "site/StoreHeaders.h"

#include <QUrl>

#include <chrono>
#include <thread>

namespace {

constexpr long kRefused = 567;

bool Aborted(const FetchRequest& req) {
    return req.abortFlag && req.abortFlag->load();
}

FetchResult FetchWithHeaders(FetchRequest& req, const QString& url, const QString& headers) {
    req.url = url;
    req.headers = headers;
    return FetchUrl(req);
}

// The store's home page, for the cookies a browser would have from it; its answer is not needed.
void VisitHome(const FetchRequest& page, const QString& url) {
    const QUrl u(url);
    FetchRequest home = page;
    home.attempts = 1;
    home.refusedWaits = 0;
    home.onFirstRefusal = nullptr;
    FetchWithHeaders(
        home, u.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString() + u'/',
        StorePageHeaders(QString()));
}

} // namespace

void PauseUnlessStopped(const FetchRequest& req, std::chrono::milliseconds length) {
    const auto until = std::chrono::steady_clock::now() + length;
    while (!Aborted(req) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

QString StoreRefusedText() {
    return QStringLiteral("HTTP 567: the site refused the request");
}

FetchRequest SitePageRequest(const std::atomic<uint8_t>* abortFlag,
                             std::function<void(int seconds)> onBusyWait) {
    FetchRequest req(QString(), QString(), 20000);
    req.minBodyLength = 100;
    req.attempts = 4;
    req.retryPauseSec = 4;
    req.connectTimeoutMs = 15000;
    req.totalTimeoutMs = PAGE_TIME_LIMIT_MS;
    req.failStatusFrom = 500;
    req.abortFlag = abortFlag;
    req.onBusyWait = std::move(onBusyWait);
    return req;
}

QString DescribeFailure(const QString& url, const FetchResult& resp) {
    const QUrl u(url);
    const QString host = u.port() == -1 ? u.host() : QStringLiteral("%1:%2").arg(u.host()).arg(u.port());
    QString cause = resp.httpCode == kRefused ? StoreRefusedText() : resp.error;
    if (cause.isEmpty() && resp.httpCode >= 400) cause = QStringLiteral("HTTP %1").arg(resp.httpCode);
    // A small compressed body that came to nothing: it grew past the page limit, or was no compressed text.
    if (cause.isEmpty() && resp.gzipped && !resp.body.isEmpty()) {
        bool tooLarge = false;
        const QByteArray text = InflateBody(resp.body, MAX_PAGE_BYTES, &tooLarge).first;
        if (tooLarge)
            cause = QStringLiteral("the page is larger than %1 MB when expanded").arg(MAX_PAGE_BYTES >> 20);
        else if (text.isEmpty())
            cause = QStringLiteral("a compressed page that does not expand");
    }
    if (cause.isEmpty()) cause = QStringLiteral("an empty page");
    return host + QStringLiteral(": ") + cause;
}

bool FetchStorePage(FetchRequest& req, const QString& url, const QString& referer, QString& text,
                    QString& failure, long* status) {
    const QString headers = StorePageHeaders(referer);
    req.onFirstRefusal = [&req, &url] { VisitHome(req, url); };
    const FetchResult resp = FetchWithHeaders(req, url, headers);
    req.onFirstRefusal = nullptr;
    const bool ok = resp.ok();
    if (status) *status = resp.httpCode;
    // An error page is kept: it may say why (a removed album, a suspended store).
    const bool answered = resp.httpCode >= 400 ? !resp.body.isEmpty() : ok;
    text = answered ? ResponseToText(resp, TEXT_INFLATE | TEXT_UTF8) : QString();
    if (ok && resp.httpCode < 400 && !text.isEmpty()) return true;
    failure = DescribeFailure(url, resp);
    return false;
}
