#include "server/http/PeerAddress.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

QByteArray AddressText(const sockaddr* address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address != nullptr && address->sa_family == AF_INET) {
        sockaddr_in v4{};
        std::memcpy(&v4, address, sizeof v4);
        if (inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text) != nullptr)
            return text;
    } else if (address != nullptr && address->sa_family == AF_INET6) {
        sockaddr_in6 v6{};
        std::memcpy(&v6, address, sizeof v6);
        if (inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text) != nullptr)
            return text;
    }
    return "?";
}

QByteArray ClientAddress(const QByteArray& peer, const QByteArray& forwardedFor, const QByteArray& trustedProxy)
{
    if (trustedProxy.isEmpty() || peer != trustedProxy || forwardedFor.isEmpty())
        return peer;
    QByteArray last = forwardedFor.mid(forwardedFor.lastIndexOf(',') + 1).trimmed();
    in6_addr any{};
    if (last.size() >= INET6_ADDRSTRLEN
        || (inet_pton(AF_INET, last.constData(), &any) != 1 && inet_pton(AF_INET6, last.constData(), &any) != 1))
        return peer;
    return last;
}

QByteArray RateKey(const QByteArray& address)
{
    in6_addr v6{};
    if (address.size() >= INET6_ADDRSTRLEN || inet_pton(AF_INET6, address.constData(), &v6) != 1)
        return address;
    std::memset(&v6.s6_addr[8], 0, 8);
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(AF_INET6, &v6, text, sizeof text);
    return QByteArray(text) + "/64";
}
