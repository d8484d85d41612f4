/*
 * Blocks on the system resolver and formats the first IPv4 result.
 */
#include "net/HostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

QString ResolveHostAddress(const QString& host) {
    addrinfo hints{};
    // The sockaddr_in cast below relies on this family.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &res) != 0 || !res) return {};
    const auto* sin = reinterpret_cast<const sockaddr_in*>(res->ai_addr);
    const auto* b = reinterpret_cast<const unsigned char*>(&sin->sin_addr.s_addr);
    const QString text = QString::asprintf("%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    freeaddrinfo(res);
    return text;
}
