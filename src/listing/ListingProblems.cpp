#include "listing/ListingProblems.h"

#include "base/Config.h"
#include "listing/ListJob.h"
#include "net/TransferFailure.h"

#include <QCoreApplication>
#include <QUrl>

QString AddressProblem(const QString& address) {
    if (address.isEmpty()) return BadAddressNotice();
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QCoreApplication::translate("ListingProblems",
                                           "无法获取这个网址：网址须以 http:// 或 https:// 开头");
    QString host = url.host().toLower();
    // An explicit port stays part of the host, so a configured host with a port equals only an
    // address with that same port.
    if (url.port() != -1) host += QStringLiteral(":%1").arg(url.port());
    const QString main = Config::SiteMainHost().toLower();
    const QString label = Config::SiteLabel().toLower();
    // The label must stand between two dots: "abc" matches "x.abc.com" but neither "abc.com" nor
    // "xabc.com". An empty label is not used for matching.
    bool ours = host == main || (!label.isEmpty() && host.contains(u'.' + label + u'.'));
    for (const QString& configured : Config::AllStoreHosts()) {
        const QString storeHost = configured.toLower();
        // The added dot limits this to real subdomains: "shop.com" admits "a.shop.com" but not
        // "myshop.com".
        ours = ours || host == storeHost || host.endsWith(u'.' + storeHost);
    }
    if (!ours)
        return QCoreApplication::translate("ListingProblems",
                                           "无法获取这个网址：%1 不是又拍的网址，Norvale只能获取又拍相册")
            .arg(url.host());
    return {};
}

QString WithWebScheme(const QString& address) {
    // "x.yupoo.com/albums" as people copy it from a browser's address bar; a scheme of its own stays.
    if (address.isEmpty() || address.contains(QLatin1String("://"))) return address;
    const QString host = address.section(u'/', 0, 0);
    if (!host.contains(u'.') || host.contains(u' ')) return address;
    return QStringLiteral("https://") + address;
}

QString ClassicListAddress(const QString& address) {
    // The classic pages are addressed with http; a scheme in capitals or https means the same pages.
    const qsizetype colon = address.indexOf(QLatin1String("://"));
    if (colon < 0) return address;
    return QStringLiteral("http") + address.mid(colon);
}

QString NothingFoundText(const QString& failure, const QString& worded) {
    const QString lead = QCoreApplication::translate("ListingProblems", "没有获取到相册：");
    if (failure.isEmpty())
        return lead + QCoreApplication::translate("ListingProblems", "这个用户或店铺里没有相册");
    const QString words = worded.isEmpty() ? failure : worded;
    // Not the site's fault, whatever libcurl's words say of the connection.
    if (IsUntrustedCertificateFailure(failure) || IsUnreachableProxyFailure(failure)) return lead + words;
    const QString f = failure.toLower();
    if (f.contains(QLatin1String("http 404")))
        return lead + QCoreApplication::translate("ListingProblems",
                                                  "没有这个用户或店铺（网页不存在，404），请检查网址");
    if (f.contains(QLatin1String("http 567")))
        return lead + QCoreApplication::translate("ListingProblems", "网站拒绝了访问（567），请过一会儿再试");
    if (f.contains(QLatin1String("couldn't connect")) || f.contains(QLatin1String("connection refused")))
        return lead +
               QCoreApplication::translate("ListingProblems", "无法连接到网站（连接被拒绝），请检查网络");
    if (f.contains(QLatin1String("resolve")))
        return lead +
               QCoreApplication::translate("ListingProblems", "找不到网站（域名无法解析），请检查网络和网址");
    if (f.contains(QLatin1String("timeout")) || f.contains(QLatin1String("timed out")) ||
        f.contains(QLatin1String("no data for")))
        return lead + QCoreApplication::translate("ListingProblems", "连接网站超时，请过一会儿再试");
    return lead + FetchFailedText(words);
}
