#include "site/StoreAddress.h"

#include "base/Config.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

QString StoreAddress::listPageUrl(int page) const {
    QString query = listQuery;
    if (!query.isEmpty()) query += u'&';
    return origin + listPath + u'?' + query + QStringLiteral("page=%1").arg(page);
}

QString StoreAddress::albumUrl() const {
    return origin + QStringLiteral("/albums/") + albumId + QStringLiteral("?uid=1");
}

QString StoreAddress::albumPageUrl(int page) const {
    return albumUrl() + QStringLiteral("&page=%1").arg(page);
}

bool ParseStoreAddress(const QString& address, StoreAddress& out) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return false;

    QString altHost = Config::SiteAltHost().toLower();
    int altPort = -1;
    const qsizetype colon = altHost.lastIndexOf(u':');
    if (colon > 0) {
        bool ok = false;
        altPort = altHost.mid(colon + 1).toInt(&ok);
        if (!ok) return false;
        altHost.truncate(colon);
    }
    const QString host = url.host().toLower();
    if (!host.endsWith(u'.' + altHost)) return false;
    const QString store = host.left(host.size() - altHost.size() - 1);
    if (store.isEmpty() || store.contains(u'.')) return false;
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    const int port = url.port(defaultPort);
    if (port != (altPort > 0 ? altPort : defaultPort)) return false;

    out = StoreAddress();
    out.store = store;
    out.origin = scheme + QStringLiteral("://") + host;
    if (url.port() != -1) out.origin += QStringLiteral(":%1").arg(url.port());
    out.listPath = QStringLiteral("/albums");

    static const QRegularExpression album(QStringLiteral("^/albums/(\\d+)/?$"));
    static const QRegularExpression group(QStringLiteral("^/(categories|collections)/(\\d+)/?$"));
    const QString path = url.path();
    if (const auto m = album.match(path); m.hasMatch()) {
        out.albumId = m.captured(1);
    } else if (const auto g = group.match(path); g.hasMatch()) {
        out.listPath = QStringLiteral("/%1/%2").arg(g.captured(1), g.captured(2));
        QUrlQuery query(url);
        query.removeAllQueryItems(QStringLiteral("page"));
        out.listQuery = query.toString(QUrl::FullyEncoded);
    }
    return true;
}

QString WithPageScheme(const QString& address, const QString& pageUrl) {
    if (!address.startsWith(QLatin1String("//"))) return address;
    return QUrl(pageUrl).scheme() + u':' + address;
}
