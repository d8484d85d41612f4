#include "site/SitePages.h"

#include "net/ResponseText.h"

#include <QUrl>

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

QString DescribeFailure(const QString& url, const FetchResponse& resp) {
    const QUrl u(url);
    const QString host = u.port() == -1 ? u.host() : QStringLiteral("%1:%2").arg(u.host()).arg(u.port());
    QString cause = resp.error;
    if (cause.isEmpty() && resp.status >= 400) cause = QStringLiteral("HTTP %1").arg(resp.status);
    if (cause.isEmpty()) cause = QStringLiteral("an empty page");
    return host + QStringLiteral(": ") + cause;
}

bool FetchStorePage(FetchRequest& req, const QString& url, const QString& referer, QString& text,
                    QString& failure) {
    req.url = url;
    req.headers = QStringLiteral("Accept-Encoding: gzip, deflate\r\nReferer: %1").arg(referer);
    req.failStatusFrom = 400; // a store's error page is never a list or an album
    FetchResponse resp;
    const bool ok = FetchUrl(req, resp, 0);
    text.clear();
    if (ok && resp.status < 400) text = ResponseToText(resp, TEXT_INFLATE | TEXT_UTF8);
    if (!text.isEmpty()) return true;
    failure = DescribeFailure(url, resp);
    return false;
}
