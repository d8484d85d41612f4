/*
 * Sets up the persistent browser profile and keeps its cookies in step with the shared
 * CookieStore. Cookies the browser adds or removes are passed on through signals; those already in
 * the shared store are pushed into the browser once, at construction. The two converters translate
 * between the cookie types.
 */
#include "ui/LoginProfile.h"

#include "base/Config.h"
#include "net/CookieStore.h"
#include "site/StoreHeaders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QNetworkCookie>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

LoginProfile::LoginProfile(const QString& folder, QObject* parent) : QObject(parent) {
    QDir().mkpath(folder);
    // The folder will hold login cookies, so only its owner gets access; the execute right is
    // needed to enter it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_profile = new QWebEngineProfile(QStringLiteral("norvale"), this);
    m_profile->setPersistentStoragePath(folder);
    m_profile->setCachePath(folder + QStringLiteral("/cache"));
    // Session cookies are written to disk as well, so a login survives a restart.
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    // A browser's languages and agent, as the jobs send them: the store's front lets nothing else in.
    m_profile->setHttpAcceptLanguage(StoreAcceptLanguage());
    m_profile->setHttpUserAgent(Config::StoreUserAgent());
    QWebEngineCookieStore* store = m_profile->cookieStore();
    // Every change at once, so the next request of a running job carries it. Values are never logged.
    connect(store, &QWebEngineCookieStore::cookieAdded, this,
            [](const QNetworkCookie& c) { CookieStore::Shared().addKept({FromNetworkCookie(c)}); });
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, [](const QNetworkCookie& c) {
        // The conversion gives an empty path the same "/" as on adding, so the removal finds the
        // same key.
        const Cookie k = FromNetworkCookie(c);
        CookieStore::Shared().remove(k.name, k.domain, k.path);
    });
    // Called after the connections, so cookies loaded from disk reach the shared store as well.
    store->loadAllCookies();
    pushStoreCookies();
}

Cookie LoginProfile::FromNetworkCookie(const QNetworkCookie& c) {
    Cookie k;
    k.name = c.name();
    k.value = c.value();
    k.domain = c.domain().toUtf8(); // a leading dot: the sub-hosts too, as in the store
    k.path = c.path().isEmpty() ? QByteArray("/") : c.path().toUtf8();
    // An expiry of 0 marks a session cookie; ToNetworkCookie then sets no date, which makes it one
    // again.
    k.expiry = c.isSessionCookie() ? 0 : c.expirationDate().toSecsSinceEpoch();
    k.secure = c.isSecure();
    k.httpOnly = c.isHttpOnly();
    return k;
}

QNetworkCookie LoginProfile::ToNetworkCookie(const Cookie& k) {
    QNetworkCookie c(k.name, k.value);
    c.setDomain(QString::fromUtf8(k.domain));
    c.setPath(QString::fromUtf8(k.path));
    if (k.expiry != 0) c.setExpirationDate(QDateTime::fromSecsSinceEpoch(k.expiry));
    c.setSecure(k.secure);
    c.setHttpOnly(k.httpOnly);
    return c;
}

void LoginProfile::pushStoreCookies() {
    QWebEngineCookieStore* store = m_profile->cookieStore();
    for (const Cookie& k : CookieStore::Shared().list()) {
        // The origin must be a real host: a secure cookie for ".shop.example" is set from
        // "shop.example" under https, as the engine takes secure cookies only from a secure
        // origin.
        const QByteArray host = k.domain.startsWith('.') ? k.domain.mid(1) : k.domain;
        const QUrl origin(
            QStringLiteral("%1://%2/").arg(k.secure ? "https" : "http", QString::fromUtf8(host)));
        store->setCookie(ToNetworkCookie(k), origin);
    }
}
