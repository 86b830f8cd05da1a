#pragma once

#include "server/api/ApiExchange.h"
#include "server/http/HttpSettings.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

struct MHD_Daemon;
class SubmissionRate;

using ApiHandler = std::function<ApiResponse(const ApiRequest&)>;
// Makes the handler of one worker thread (its own database connection, say);
// called on that thread the first time it serves a request. An empty handler
// or an exception leaves the thread answering 503 until the next request.
using ApiHandlerFactory = std::function<ApiHandler()>;

// The HTTP/1.1 front of the server, on libmicrohttpd's own pool of threads: it
// holds every request to the limits of its settings, answering the matching 4xx
// or closing the connection, and hands each whole request to its thread's handler.
class HttpServer {
public:
    HttpServer(HttpSettings settings, ApiHandlerFactory factory);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens and serves; false with the reason when it cannot.
    bool Start(QString* error);
    // The port listened on (the one the system chose when the settings say 0).
    std::uint16_t Port() const { return port_; }
    // Takes no new connection, gives the requests already begun up to `graceMs`
    // to finish, then closes every connection.
    void Stop(int graceMs);

    // Requests begun and not yet done with (for the tests: none is forgotten).
    int RequestsInFlight() const { return inFlight_.load(); }

    struct Exchange;

private:
    friend struct HttpCallbacks;

    HttpSettings settings_;
    ApiHandlerFactory factory_;
    std::uint64_t id_;
    MHD_Daemon* daemon_ = nullptr;
    std::uint16_t port_ = 0;
    std::atomic<int> inFlight_{0};
    std::atomic<bool> stopping_{false};
    std::mutex rateLock_;
    std::unique_ptr<SubmissionRate> rate_;
};
