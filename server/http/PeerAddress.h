#pragma once

#include <QByteArray>

struct sockaddr;

// A socket's peer as text ("127.0.0.1", "::1"); "?" when neither IPv4 nor IPv6.
QByteArray AddressText(const sockaddr* address);

// The client a request comes from: the peer itself, or, when the peer is the
// trusted reverse proxy, the address the proxy appended last to
// X-Forwarded-For (the ones before it are the client's own say). A header
// that names no address leaves the proxy's.
QByteArray ClientAddress(const QByteArray& peer, const QByteArray& forwardedFor, const QByteArray& trustedProxy);

// The key a client's submissions are counted under: an IPv4 address, or an
// IPv6 one's /64, which one client commonly holds whole.
QByteArray RateKey(const QByteArray& address);
