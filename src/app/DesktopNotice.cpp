/*
 * Sends one asynchronous Notify call over the session bus when built with NORVALE_HAVE_DBUS, and
 * does nothing in a build without it.
 */
#include "app/DesktopNotice.h"

#ifdef NORVALE_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>
#endif

namespace DesktopNotice {

void Send(const QString& title, const QString& body) {
#ifdef NORVALE_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The argument types must match the service's signature: 0u is unsigned because the id is, and
    // as zero it replaces no earlier notice; -1 leaves the display time to the service.
    call << QStringLiteral("Norvale") << 0u << QStringLiteral("norvale") << title << body << QStringList()
         << QVariantMap() << -1;
    // Fire and forget: no service means an error reply nobody waits for.
    bus.asyncCall(call);
#else
    Q_UNUSED(title);
    Q_UNUSED(body);
#endif
}

} // namespace DesktopNotice
