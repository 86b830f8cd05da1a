#pragma once

#include <QByteArray>

#include <cstdint>
#include <sys/types.h>

// A plain HTTP/1.1 client on one loopback connection, every wait bounded, for
// driving a server as a hostile or a well-behaved client would.
class LoopbackConnection {
public:
    struct Response {
        // 0 when the connection closed or the time ran out before a whole answer.
        int status = 0;
        QByteArray head;
        QByteArray body;
    };

    LoopbackConnection(std::uint16_t port, int timeoutMs = 30'000);
    ~LoopbackConnection();
    LoopbackConnection(const LoopbackConnection&) = delete;
    LoopbackConnection& operator=(const LoopbackConnection&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // False when the server closed the connection or the time ran out.
    bool Send(const QByteArray& bytes);
    Response Read();
    Response Request(const QByteArray& method, const QByteArray& target, const QByteArray& body = {},
                     const QByteArray& headers = {});
    // Reads and drops whatever comes until the server closes; false when still
    // open after `timeoutMs`.
    bool WaitClosed(int timeoutMs);

private:
    int fd_ = -1;
    int timeoutMs_;
    QByteArray pending_;
};

// A header field's value in a response head, empty when absent.
QByteArray HeaderValue(const QByteArray& head, const QByteArray& name);

// The resident memory of a process in KiB, now (VmRSS) or at its peak (VmHWM);
// -1 when unknown.
long ResidentKiB(pid_t pid);
long PeakResidentKiB(pid_t pid);
