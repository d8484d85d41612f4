/*
 * Turns a store's password into the cookie that unlocks it, and adds that cookie to the shared
 * cookie store or removes it. Both ways use the same name, host and path, so a removal names the
 * very cookie that was added.
 */
#include "site/StoreLock.h"

#include "net/CookieStore.h"
#include "site/StoreAddress.h"

#include <QDateTime>
#include <QUrl>

namespace {

const QByteArray kName = "indexlockcode";

QByteArray StoreHost(const StoreAddress& store) {
    return QUrl(store.origin).host().toUtf8();
}

// RFC 6265 cookie-octet, less "%" (the escape itself).
bool PlainInCookie(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x21 && u <= 0x7E && c != '"' && c != ',' && c != ';' && c != '\\' && c != '%';
}

} // namespace

QByteArray StoreLockCookieValue(const QString& password) {
    QByteArray out;
    // Works on UTF-8 bytes, not characters: a space becomes "%20" and "é" becomes "%C3%A9". The
    // padding keeps a line feed at "%0A" instead of "%A".
    for (const char c : password.toUtf8()) {
        if (PlainInCookie(c))
            out += c;
        else
            out +=
                '%' + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0').toUpper();
    }
    return out;
}

Cookie StoreLockCookie(const StoreAddress& store, const QString& password) {
    Cookie c;
    c.name = kName;
    c.value = StoreLockCookieValue(password);
    c.domain = StoreHost(store); // this store's host only
    c.path = "/";
    // Counted from the moment of the call, so setting the cookie again starts a new term of 604800
    // seconds.
    c.expiry = QDateTime::currentSecsSinceEpoch() + qint64(STORE_LOCK_COOKIE_DAYS) * 24 * 3600;
    return c;
}

void SetStoreLockCookie(const StoreAddress& store, const QString& password) {
    CookieStore::Shared().add(StoreLockCookie(store, password));
}

void DropStoreLockCookie(const StoreAddress& store) {
    CookieStore::Shared().remove(kName, StoreHost(store), "/");
}
