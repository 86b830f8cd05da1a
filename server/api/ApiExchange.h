#pragma once

#include <QByteArray>

// One HTTP request as the API sees it, after the transport has bounded it: the
// head within its limit, the body whole and within its limit.
struct ApiRequest {
    QByteArray method;
    // The path as sent, percent-escapes not decoded ("/api/v1/daily/2026-12-17/4").
    QByteArray path;
    // The query string without "?", as sent; empty when none.
    QByteArray query;
    // The Authorization header's value; empty when none.
    QByteArray authorization;
    QByteArray body;
    // The client's address as text ("127.0.0.1", "::1"), for the rate limit.
    QByteArray peer;
};

// The API's answer: a status and a JSON body.
struct ApiResponse {
    int status = 200;
    QByteArray body;
};
