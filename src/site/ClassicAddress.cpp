#include "site/ClassicAddress.h"

#include "base/Config.h"
#include "text/TextScan.h"

QString NormaliseClassicAddress(const QString& trimmedAddress) {
    QString a = trimmedAddress;
    a.replace(QLatin1String("/collections/"), QLatin1String("/albums/"));
    const QString alt = Config::SiteAltHost();
    if (a.indexOf(QStringLiteral(".") + alt) >= 1) {
        SkipToMarker(a, QStringLiteral("http://"), true);
        CutAtMarker(a, Config::SiteAltMarker());
        return QStringLiteral("http://%1/photos/%2/albums/").arg(alt, a);
    }
    if (a.contains(QStringLiteral("http://") + alt) ||
        a.contains(Config::SiteMainHost() + QStringLiteral("/"))) {
        CutAtMarker(a, QStringLiteral("page"));
        return a;
    }
    SkipToMarker(a, QStringLiteral("http://"), true);
    CutAtMarker(a, QStringLiteral(".") + Config::SiteLabel());
    return QStringLiteral("http://%1/photos/%2/albums/").arg(Config::SiteMainHost(), a);
}
