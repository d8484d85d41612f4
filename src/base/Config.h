// Configuration values: defaults in one place, each overridable from the environment
// (the variable named beside it). Read on every call, so a test or the demo can point them elsewhere.
#pragma once

#include <QString>
#include <QStringList>

namespace Config {

// Looks the variable up; empty or unset gives the default.
QString Value(const char* envName, const QString& defaultValue);

QString CipherKeyText(); // NORVALE_CIPHER_KEY: the 81-character key of the enciphered texts; never logged
QString SiteMainHost();  // NORVALE_SITE_MAIN_HOST
QString SiteAltHost();   // NORVALE_SITE_ALT_HOST
QString SiteLabel();     // NORVALE_SITE_LABEL
QString SiteVideoHost(); // NORVALE_SITE_VIDEO_HOST: the host of stores' videos (may carry a port)
// NORVALE_SITE_STORE_HOSTS: further second-level hosts whose sub-hosts are stores as those of the second host
// ("|"-separated, each may carry a port); "x.zhidian-inc.cn" by default.
QStringList SiteStoreHosts();
// The second host, then those.
QStringList AllStoreHosts();
// NORVALE_STORE_USER_AGENT: the browser agent text of every request to a store (pages, covers, pictures);
// control characters are dropped, so the value is always one header line.
QString StoreUserAgent();
// NORVALE_SERVICE_URLS: the configuration service's addresses, "|"-separated; none by default.
QStringList ServiceUrls();
// Derived from the second host: "." and the first letter of its first label (".x" for "x.yupoo.com"),
// and its name without the top-level part ("x.yupoo").
QString SiteAltMarker();
QString SiteAltStem();

} // namespace Config
