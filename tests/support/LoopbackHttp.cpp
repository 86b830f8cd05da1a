/*
 * Talks raw HTTP over one blocking IPv4 loopback socket and reads a process's memory figures from
 * /proc. A request is put together as bytes, sent whole, and its answer cut out of a buffer that
 * outlives the call, so bytes that arrive early serve the next read. A descriptor of -1 marks a
 * connection that never opened, and the methods check for it before touching the socket.
 */
#include "tests/support/LoopbackHttp.h"

#include <QFile>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Stops at 0 because poll takes a negative timeout as no limit at all.
int msLeft(Clock::time_point until)
{
    return int(std::max<long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count()));
}

// The field is given with its colon. A line "VmRSS:   1234 kB" loses the field, is trimmed to
// "1234 kB" and yields 1234.
long statusValue(pid_t pid, const char* field)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

LoopbackConnection::LoopbackConnection(std::uint16_t port, int timeoutMs) : timeoutMs_(timeoutMs)
{
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return;
    // Split into seconds and microseconds: 1500 ms becomes 1 and 500000. On Linux the send limit
    // bounds connect too.
    timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    const int one = 1;
    // Sends small pieces at once instead of holding them back to be joined, so a request sent in
    // parts leaves in parts.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

LoopbackConnection::~LoopbackConnection()
{
    if (fd_ >= 0)
        close(fd_);
}

bool LoopbackConnection::Send(const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        // One call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to
        // a closed peer into an error; otherwise SIGPIPE would end the test program.
        const ssize_t done = ::send(fd_, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (done <= 0)
            return false;
        sent += done;
    }
    return fd_ >= 0;
}

LoopbackConnection::Response LoopbackConnection::Read()
{
    Response response;
    // One deadline covers the whole answer, so a server that trickles out bytes cannot stretch the
    // wait.
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs_);
    qsizetype headEnd = -1;
    qsizetype length = -1;
    char buffer[16384];
    while (fd_ >= 0) {
        // The buffer is searched before the first poll, since an earlier read may already have
        // brought in this answer. The head is parsed once.
        if (headEnd < 0) {
            headEnd = pending_.indexOf("\r\n\r\n");
            if (headEnd >= 0) {
                response.head = pending_.left(headEnd);
                bool ok = false;
                length = HeaderValue(response.head, "Content-Length").toLongLong(&ok);
                // Without a readable length the answer is taken to end with its head.
                if (!ok)
                    length = 0;
            }
        }
        // The 4 is the blank line's "\r\n\r\n": a head of 100 bytes and a length of 20 need 124
        // bytes. What follows them stays for the next call.
        if (headEnd >= 0 && pending_.size() >= headEnd + 4 + length) {
            response.body = pending_.mid(headEnd + 4, length);
            pending_.remove(0, headEnd + 4 + length);
            const QList<QByteArray> statusLine = response.head.left(response.head.indexOf("\r\n")).split(' ');
            response.status = statusLine.value(1).toInt();
            return response;
        }
        pollfd wait{fd_, POLLIN, 0};
        // A head already parsed is still returned here, with the status left at 0.
        if (poll(&wait, 1, msLeft(until)) <= 0)
            return response;
        const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
        if (got <= 0)
            return response;
        pending_.append(buffer, got);
    }
    return response;
}

LoopbackConnection::Response LoopbackConnection::Request(const QByteArray& method, const QByteArray& target,
                                                         const QByteArray& body, const QByteArray& headers)
{
    QByteArray bytes = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers;
    // A POST with an empty body still states a length of 0. Extra headers must each end in "\r\n",
    // as they are pasted in unchanged.
    if (!body.isEmpty() || method == "POST")
        bytes += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    bytes += "\r\n" + body;
    if (!Send(bytes))
        return {};
    return Read();
}

bool LoopbackConnection::WaitClosed(int timeoutMs)
{
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[4096];
    while (fd_ >= 0) {
        pollfd wait{fd_, POLLIN, 0};
        if (poll(&wait, 1, msLeft(until)) <= 0)
            return false;
        const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
        // A reset counts as closed, like an orderly end; an interrupted or empty read only goes
        // round again.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return true;
    }
    return true;
}

QByteArray HeaderValue(const QByteArray& head, const QByteArray& name)
{
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // The first match wins, in any letter case. A status line such as "HTTP/1.1 200 OK" has no
        // colon and is passed over.
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

long ResidentKiB(pid_t pid)
{
    return statusValue(pid, "VmRSS:");
}

long PeakResidentKiB(pid_t pid)
{
    return statusValue(pid, "VmHWM:");
}
