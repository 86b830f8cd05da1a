#pragma once

#include <QByteArray>

#include <cstdint>

// What the HTTP layer allows a client, each a setting of the program. The
// defaults keep one process serviceable with the internet in front of it.
struct HttpSettings {
    QByteArray address = "127.0.0.1";
    std::uint16_t port = 8080;
    // Worker threads, each with its own handler; 0 means one per core.
    int threads = 0;
    // The request line with every header field.
    int headBytes = 8 * 1024;
    int bodyBytes = 64 * 1024;
    // A connection with nothing arriving for this long is closed.
    int idleSeconds = 10;
    // A request, head to last body byte, arriving slower than this is dropped.
    int requestMs = 30'000;
    int connectionsPerAddress = 64;
    int connections = 2'000;
    // Submissions (POST) per address: a bucket of `submissionBurst` tokens
    // filled at `submissionsPerMinute`.
    int submissionsPerMinute = 30;
    int submissionBurst = 10;
    // The reverse proxy's address, whose requests are counted under the client
    // it names in X-Forwarded-For; empty when the server faces the clients.
    QByteArray trustedProxy;
    // Addresses the rate table remembers; past it the longest unseen is forgotten.
    int rateTableSize = 100'000;
};
