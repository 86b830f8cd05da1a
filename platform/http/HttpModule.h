#pragma once

#include <QByteArray>
#include <QList>
#include <QtPlugin>

#include <cstddef>

// Takes what one HTTP transfer receives, as it arrives, on the thread that runs
// the transfer. No call may throw: they are made from the HTTP library's frames.
class HttpReceiver {
public:
    virtual ~HttpReceiver() = default;

    // One line of a response head, its line end included; false ends the transfer.
    virtual bool HeaderLine(const char* data, std::size_t size) noexcept = 0;
    // A piece of the body; false ends the transfer.
    virtual bool Body(const char* data, std::size_t size) noexcept = 0;
    // Asked again and again while the transfer runs or waits: true ends it.
    virtual bool StopRequested() noexcept = 0;
};

// One request of HttpModule::Send.
struct HttpRequest {
    enum class Method { Get, Post, Delete };
    Method method = Method::Get;
    // "http://host[:port]/path" or "https://..."; any other scheme is refused.
    QByteArray url;
    // Whole header lines without their line end ("Content-Type: application/json");
    // a line holding a line break is refused with the request.
    QList<QByteArray> headers;
    // Sent with a POST, with its length; nothing else sends a body.
    QByteArray body;
    // A slow or silent server never holds the thread longer than these.
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 20000;
};

// The game's HTTP transfers: libcurl in a module of its own, so that the
// library and what it brings load with the first transfer, not with the
// program (platform/Modules.h). The module is loaded, and the library made ready,
// on the thread that creates the transfers, before any of them runs.
class HttpModule {
public:
    virtual ~HttpModule() = default;

    // One plain HTTP/1.0 GET of `url` ("http://host:port/path", the path sent as
    // it stands): no Accept line, no answer from a cache, no agent name; it gives
    // up on a server that does not answer in 15 seconds or stalls for 30. Each
    // read of the connection hands over at most `readSize` bytes (at least 1024).
    // Returns whether the response came to its end; any thread.
    virtual bool Get(const QByteArray& url, long readSize, HttpReceiver& receiver) = 0;

    // One HTTP/1.1 request: the status line and head to the receiver's
    // HeaderLine, the body to its Body, which bounds what it keeps. No redirect
    // is followed, no cookie kept, no agent name sent. Returns whether the
    // response came to its end; any thread.
    virtual bool Send(const HttpRequest& request, HttpReceiver& receiver) = 0;
};

inline constexpr char HttpModuleName[] = "pelmora_http";

#define PelmoraHttpModule_iid "org.example.Pelmora.HttpModule/2"
Q_DECLARE_INTERFACE(HttpModule, PelmoraHttpModule_iid)
