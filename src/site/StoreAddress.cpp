#include "site/StoreAddress.h"

#include "base/Config.h"
#include "text/HtmlScan.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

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

namespace {

struct AltHost {
    QString name; // lower case, without the port
    int port = -1;
};

bool ReadHost(const QString& configured, AltHost& alt) {
    alt.name = configured.toLower();
    const qsizetype colon = alt.name.lastIndexOf(u':');
    if (colon > 0) {
        bool ok = false;
        alt.port = alt.name.mid(colon + 1).toInt(&ok);
        if (!ok) return false;
        alt.name.truncate(colon);
    }
    return true;
}

// The hosts whose sub-hosts are stores: the second host first.
QList<AltHost> StoreHosts() {
    QList<AltHost> hosts;
    for (const QString& configured : Config::AllStoreHosts())
        if (AltHost h; ReadHost(configured, h)) hosts.append(h);
    return hosts;
}

// The list or album a store path names; any other path lists the whole store.
void ReadStorePath(const QString& path, const QUrl& url, StoreAddress& out) {
    static const QRegularExpression album(QStringLiteral("^/albums/(\\d+)/?$"));
    static const QRegularExpression group(QStringLiteral("^/(categories|collections)/(\\d+)/?$"));
    static const QRegularExpression search(QStringLiteral("^/search/album/?$"));
    out.listPath = QStringLiteral("/albums");
    QString listPath;
    if (const auto m = album.match(path); m.hasMatch()) {
        out.albumId = m.captured(1);
        return;
    }
    if (const auto g = group.match(path); g.hasMatch())
        listPath = QStringLiteral("/%1/%2").arg(g.captured(1), g.captured(2));
    else if (search.match(path).hasMatch())
        listPath = QStringLiteral("/search/album");
    if (listPath.isEmpty()) return;
    out.listPath = listPath;
    // The query stays (a category's sub-flag, the search words); the page is ours to count.
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("page"));
    out.listQuery = query.toString(QUrl::FullyEncoded);
}

} // namespace

namespace {

bool ParseOnHost(const QUrl& url, const QString& scheme, const AltHost& alt, StoreAddress& out) {
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    if (url.port(defaultPort) != (alt.port > 0 ? alt.port : defaultPort)) return false;

    const QString host = url.host().toLower();
    QString store;
    QString path = url.path();
    if (host.endsWith(u'.' + alt.name)) {
        store = host.left(host.size() - alt.name.size() - 1);
    } else if (host == alt.name) {
        // The store name becomes a host name: a label of letters, digits and hyphens, nothing else.
        static const QRegularExpression photos(QStringLiteral("^/photos/([A-Za-z0-9][A-Za-z0-9-]*)(/.*)?$"));
        const auto m = photos.match(path);
        if (!m.hasMatch()) return false;
        store = m.captured(1).toLower();
        path = m.captured(2);
    } else {
        return false;
    }
    if (store.isEmpty() || store.contains(u'.')) return false;

    out = StoreAddress();
    out.store = store;
    out.host = alt.name;
    out.origin = scheme + QStringLiteral("://") + store + u'.' + alt.name;
    if (url.port() != -1) out.origin += QStringLiteral(":%1").arg(url.port());
    ReadStorePath(path, url, out);
    return true;
}

} // namespace

bool ParseStoreAddress(const QString& address, StoreAddress& out) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return false;
    for (const AltHost& alt : StoreHosts())
        if (ParseOnHost(url, scheme, alt, out)) return true;
    return false;
}

QString UnwrapExternalLink(const QString& address) {
    // Most links are no wrapped ones: told apart without reading them as addresses.
    if (!address.contains(QLatin1String("/external")) && !address.contains(u'%')) return address;
    const QUrl url(address.trimmed());
    if (!url.isValid() || url.path() != QLatin1String("/external")) return address;
    const QString host = url.host().toLower();
    const QList<AltHost> hosts = StoreHosts();
    if (std::none_of(hosts.begin(), hosts.end(), [&host](const AltHost& alt) {
            return host == alt.name || host.endsWith(u'.' + alt.name);
        }))
        return address;
    QString target = QUrlQuery(url).queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded).trimmed();
    // The site encodes the target once more than the query needs, an HTML entity or two inside: decoded until
    // it no longer changes (a few rounds at most), then its entities once.
    for (int round = 0; round < 4; ++round) {
        const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
        if (decoded == target) break;
        target = decoded;
    }
    target = DecodeHtmlText(target).trimmed();
    // Only a web address is written in its place; anything else stays as the page had it.
    const QString scheme = QUrl(target).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return address;
    return target;
}

QString WithPageScheme(const QString& address, const QString& pageUrl) {
    if (!address.startsWith(QLatin1String("//"))) return address;
    return QUrl(pageUrl).scheme() + u':' + address;
}

QString MemberKeyOf(const QString& address) {
    StoreAddress store;
    if (ParseStoreAddress(address, store)) {
        // A store of a further domain is another store than the one of that name on the second host.
        QString key = QStringLiteral("store:") + store.store.toLower();
        const QList<AltHost> hosts = StoreHosts();
        if (!hosts.isEmpty() && store.host != hosts.first().name) key += u'@' + store.host;
        return key;
    }
    static const QRegularExpression member(QStringLiteral("/photos/([^/?#]+)"));
    const auto m = member.match(address);
    return m.hasMatch() ? QStringLiteral("photos:") + m.captured(1).toLower() : QString();
}

bool SameMember(const QString& a, const QString& b) {
    const auto name = [](const QString& key) { return key.mid(key.indexOf(u':') + 1); };
    return name(a) == name(b);
}

QString StoreFolderName(const StoreAddress& store) {
    const QList<AltHost> hosts = StoreHosts();
    if (hosts.isEmpty() || store.host == hosts.first().name) return store.store;
    return store.store + u'@' + store.host;
}
