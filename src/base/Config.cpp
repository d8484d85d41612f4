/*
 * Supplies hosts, addresses and other texts, with a built-in default behind each environment
 * variable. The lookups all go through Value and nothing is cached, so values derived from the
 * second host follow an override of it.
 */
#include "base/Config.h"

#include <QByteArray>
#include <cstdlib>

namespace Config {

QString Value(const char* envName, const QString& defaultValue) {
    const char* v = std::getenv(envName);
    // A variable set to nothing therefore cannot blank a default.
    if (!v || !*v) return defaultValue;
    return QString::fromUtf8(v);
}

QString CipherKeyText() {
    return Value(
        "NORVALE_CIPHER_KEY",
        QStringLiteral("Norvale/7f3c9a1e|whole-albums:one-batch;every_byte=kept#2026@b5d04e8a+c61f27d9~Qz"));
}

QString SiteMainHost() {
    return Value("NORVALE_SITE_MAIN_HOST", QStringLiteral("www.yupoo.com"));
}
QString SiteAltHost() {
    return Value("NORVALE_SITE_ALT_HOST", QStringLiteral("x.yupoo.com"));
}
QString SiteVideoHost() {
    return Value("NORVALE_SITE_VIDEO_HOST", QStringLiteral("uvd.yupoo.com"));
}
QStringList SiteStoreHosts() {
    QStringList out;
    // " a.cn ||b.cn" gives a.cn and b.cn. A lone "|" gives no hosts at all, which an empty
    // variable cannot do.
    for (const QString& h : Value("NORVALE_SITE_STORE_HOSTS", QStringLiteral("x.zhidian-inc.cn")).split(u'|'))
        if (!h.trimmed().isEmpty()) out.append(h.trimmed());
    return out;
}
QStringList AllStoreHosts() {
    return QStringList{SiteAltHost()} + SiteStoreHosts();
}
QStringList ServiceUrls() {
    QStringList out;
    // Splitting the empty default yields one empty piece; the check drops it, so the list comes
    // out empty.
    for (const QString& a : Value("NORVALE_SERVICE_URLS", QString()).split(u'|'))
        if (!a.trimmed().isEmpty()) out.append(a.trimmed());
    return out;
}

QString StoreUserAgent() {
    QString agent =
        Value("NORVALE_STORE_USER_AGENT",
              QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, "
                             "like Gecko) Chrome/131.0.0.0 Safari/537.36"));
    agent.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return agent.trimmed();
}

QString SiteLabel() {
    return Value("NORVALE_SITE_LABEL", QStringLiteral("yupoo"));
}

} // namespace Config

namespace Config {

QString SiteAltMarker() {
    return QStringLiteral(".") + SiteAltHost().left(1);
}

QString SiteAltStem() {
    const QString host = SiteAltHost();
    // Cuts at the last dot, so "x.yupoo.com" gives "x.yupoo". A host with no dot, or only a
    // leading one, is returned whole.
    const qsizetype dot = host.lastIndexOf(u'.');
    return dot > 0 ? host.left(dot) : host;
}

} // namespace Config
