/*
 * Holds the program's one proxy setting, shared by all threads under a lock. SetProxy checks and
 * stores the text, and ApplyProxy hands it to a curl handle. A change reaches a handle only when
 * ApplyProxy next runs on it.
 */
#include "net/Proxy.h"

#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace {

std::mutex g_lock;
QByteArray g_proxy; // as libcurl takes it

} // namespace

bool IsProxyAddress(const QString& text, QString* why) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool known = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                       scheme == QLatin1String("socks5") || scheme == QLatin1String("socks5h");
    if (!url.isValid() || !known || url.host().isEmpty()) {
        if (why) *why = QStringLiteral("a proxy is http://, https://, socks5:// or socks5h:// HOST[:PORT]");
        return false;
    }
    // A lone trailing slash counts as no path.
    if (!url.path().isEmpty() && url.path() != QLatin1String("/")) {
        if (why) *why = QStringLiteral("a proxy address has no path");
        return false;
    }
    return true;
}

// Blank text clears the setting; a refused address leaves the earlier one in place.
bool SetProxy(const QString& url) {
    if (!url.trimmed().isEmpty() && !IsProxyAddress(url)) return false;
    std::lock_guard guard(g_lock);
    g_proxy = url.trimmed().toUtf8();
    return true;
}

QString Proxy() {
    std::lock_guard guard(g_lock);
    return QString::fromUtf8(g_proxy);
}

// The user name stays readable; only a password is masked.
QString ShownProxy(const QString& text) {
    QUrl url(text.trimmed());
    if (!url.password().isEmpty()) url.setPassword(QStringLiteral("***"));
    return url.toString();
}

QString ProxyHostPort() {
    const QUrl url(Proxy());
    if (url.host().isEmpty()) return {};
    // Without a port in the address, port() is -1 and the host stands alone.
    return url.port() == -1 ? url.host() : QStringLiteral("%1:%2").arg(url.host()).arg(url.port());
}

void ApplyProxy(CURL* curl) {
    // Held through the call, since libcurl reads straight from g_proxy's buffer.
    std::lock_guard guard(g_lock);
    // NULL leaves libcurl to the environment's variables; the text is copied by libcurl.
    curl_easy_setopt(curl, CURLOPT_PROXY, g_proxy.isEmpty() ? nullptr : g_proxy.constData());
}
