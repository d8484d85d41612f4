/*
 * Words transfer failures and recognises them again by fixed phrases inside the text. The two
 * cause builders embed those phrases and the two Is... tests search for them, so both sides share
 * one constant. WindowFailureText splits off the host and tries its tests in order, the first
 * match deciding the translated sentence. CommandLineFailureText keeps the text and appends a hint
 * for the two recognised causes.
 */
#include "net/TransferFailure.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

const QString kUntrusted = QStringLiteral("the site's certificate is not trusted");
// The space at the end matters: the proxy's address follows directly, and WindowFailureText skips
// exactly this length to reach it.
const QString kNoProxy = QStringLiteral("cannot connect to the proxy server ");

// "host: cause" from a listing or album page; a cause alone has no host.
void Split(const QString& failure, QString& host, QString& cause) {
    // "example.com: HTTP 404" splits into "example.com" and "HTTP 404". A space before the colon
    // means a sentence rather than a host, so such a text stays whole as the cause.
    const qsizetype colon = failure.indexOf(QLatin1String(": "));
    const QString before = colon > 0 ? failure.left(colon) : QString();
    const bool hasHost = !before.isEmpty() && !before.contains(u' ');
    host = hasHost ? before : QString();
    cause = hasHost ? failure.mid(colon + 2) : failure;
}

} // namespace

QString UntrustedCertificateCause(const QString& libcurlWords) {
    return QStringLiteral("%1 (%2)").arg(kUntrusted, libcurlWords);
}

QString UnreachableProxyCause(const QString& proxyHostPort, const QString& libcurlWords) {
    // One arg call fills all the places in a single pass, so a "%1" inside libcurl's words is not
    // replaced.
    return QStringLiteral("%1%2 (%3)").arg(kNoProxy, proxyHostPort, libcurlWords);
}

bool IsUntrustedCertificateFailure(const QString& failure) {
    // Searched anywhere in the text, so it works with or without the host in front.
    return failure.contains(kUntrusted);
}

bool IsUnreachableProxyFailure(const QString& failure) {
    return failure.contains(kNoProxy);
}

QString WindowFailureText(const QString& failure) {
    QString host, cause;
    Split(failure, host, cause);
    const QString site = host.isEmpty() ? QStringLiteral("?") : host;
    // This and the proxy test come first because their causes also carry libcurl's words, which
    // could match a more general test below.
    if (IsUntrustedCertificateFailure(cause))
        return QCoreApplication::translate(
                   "TransferFailure", "网站的证书不受信任（%1）：请检查网址，以及“代理设置…”中的代理是否可信")
            .arg(site);
    if (IsUnreachableProxyFailure(cause)) {
        // From "cannot connect to the proxy server localhost:8080 (refused)" this takes
        // "localhost:8080": the phrase is skipped, then the text up to the next space is kept.
        const QString proxy = cause.mid(kNoProxy.size()).section(u' ', 0, 0);
        return QCoreApplication::translate("TransferFailure",
                                           "无法连接代理服务器 %1：请在“代理设置…”中检查代理地址")
            .arg(proxy);
    }
    const QString c = cause.toLower();
    // Must precede the plain "resolve" test, which would match too and blame the site's name.
    if (c.contains(QLatin1String("resolve proxy")))
        return QCoreApplication::translate(
            "TransferFailure",
            "找不到代理服务器：请检查环境变量 http_proxy、https_proxy，或在“代理设置…”中设置代理");
    if (c.contains(QLatin1String("couldn't connect")) || c.contains(QLatin1String("connection refused")))
        return QCoreApplication::translate("TransferFailure", "无法连接到网站 %1（连接被拒绝）：请检查网络")
            .arg(site);
    if (c.contains(QLatin1String("resolve")))
        return QCoreApplication::translate("TransferFailure",
                                           "找不到网站 %1（域名无法解析）：请检查网络和网址")
            .arg(site);
    if (c.contains(QLatin1String("timeout")) || c.contains(QLatin1String("timed out")) ||
        c.contains(QLatin1String("no data for")))
        return QCoreApplication::translate("TransferFailure", "连接网站 %1 超时：请过一会儿再试").arg(site);
    // Ahead of the general status pattern, which would also match a bare "HTTP 567".
    if (cause.startsWith(QLatin1String("HTTP 567")))
        return QCoreApplication::translate("TransferFailure",
                                           "网站 %1 拒绝了访问（HTTP 567）：请过一会儿再试")
            .arg(site);
    if (cause == QLatin1String("an empty page"))
        return QCoreApplication::translate("TransferFailure", "网站 %1 送来的网页是空的：请过一会儿再试")
            .arg(site);
    if (cause.startsWith(QLatin1String("the page is larger than")) ||
        cause == QLatin1String("a compressed page that does not expand"))
        return QCoreApplication::translate("TransferFailure", "网站 %1 送来的网页无法读取").arg(site);
    // Anchored at both ends: a status with more text after it does not match and is returned as it
    // came.
    static const QRegularExpression status(QStringLiteral("^HTTP (\\d{3})$"));
    if (const QRegularExpressionMatch m = status.match(cause); m.hasMatch())
        return QCoreApplication::translate("TransferFailure", "网站 %1 返回了错误（HTTP %2）")
            .arg(site, m.captured(1));
    // The whole failure, host included, not just the cause.
    return failure;
}

QString CommandLineHint(const QString& failure) {
    if (IsUntrustedCertificateFailure(failure))
        return QStringLiteral("an authority of your own can be added with NORVALE_CA_BUNDLE or --cacert");
    if (IsUnreachableProxyFailure(failure))
        return QStringLiteral("a proxy is given with --proxy or NORVALE_PROXY");
    return {};
}

QString CommandLineFailureText(const QString& failure) {
    const QString hint = CommandLineHint(failure);
    return hint.isEmpty() ? failure : failure + QStringLiteral("; ") + hint;
}
