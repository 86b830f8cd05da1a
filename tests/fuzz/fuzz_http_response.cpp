// The fetch thread against any answer of a server: a loopback server sends the
// input as its whole response and closes, and the fetch runs once in file mode,
// as the banner manager starts it, and once in text mode.
#include "banner/BannerThread.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Long enough for any fetch on loopback; only a fault of the fetch ever waits it out.
constexpr int WaitMilliseconds = 10000;

bool WaitReadable(int fd)
{
    pollfd polled{fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&polled, 1, WaitMilliseconds);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// A server on a loopback port for one connection at a time.
class LoopbackServer {
public:
    LoopbackServer()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        FUZZ_CHECK(listener_ >= 0);
        FUZZ_CHECK(::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) == 0);
        FUZZ_CHECK(::listen(listener_, 4) == 0);
        FUZZ_CHECK(::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0);
        port_ = ntohs(address.sin_port);
    }

    quint16 Port() const { return port_; }

    // Serves the next connection in the background: once its request head has
    // arrived it gets `response`, then the end of the stream, and the connection
    // is closed when the client has closed its side.
    void Serve(const QByteArray& response)
    {
        worker_ = std::thread([this, response] { ServeOne(response); });
    }

    void Finish() { worker_.join(); }

private:
    void ServeOne(const QByteArray& response)
    {
        if (!WaitReadable(listener_))
            return;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        QByteArray head;
        char buffer[4096];
        while (!head.contains("\r\n\r\n") && WaitReadable(fd)) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            head.append(buffer, got);
        }
        qsizetype sent = 0;
        while (sent < response.size()) {
            const ssize_t put = ::send(fd, response.constData() + sent, size_t(response.size() - sent), MSG_NOSIGNAL);
            if (put <= 0)
                break;
            sent += put;
        }
        ::shutdown(fd, SHUT_WR);
        while (WaitReadable(fd) && ::recv(fd, buffer, sizeof buffer, 0) > 0) {}
        ::close(fd);
    }

    int listener_ = -1;
    quint16 port_ = 0;
    std::thread worker_;
};

LoopbackServer& Server()
{
    static LoopbackServer server;
    return server;
}

struct FetchOutcome {
    bool succeeded = false;
    qint32 contentLength = 0;
    qint32 received = 0;
    QByteArray text;
};

FetchOutcome Fetch(const QByteArray& response, const QString& fileName, bool toFile)
{
    Server().Serve(response);
    FetchOutcome outcome;
    bool done = false;
    QEventLoop loop;
    auto* thread = new TtdBannerThread(QStringLiteral("http://127.0.0.1/banner/banner.ini"), fileName, toFile);
    thread->SetOnTerminate(&loop, [&](TtdBannerThread& sender) {
        outcome = {sender.Succeeded(), sender.ContentLength(), sender.Received(), sender.Text()};
        done = true;
        loop.quit();
    });
    thread->Start();
    if (!done)
        loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Server().Finish();
    FUZZ_CHECK(done);
    return outcome;
}

QByteArray FileContents(const QString& path)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The body of a plain, complete answer: a "200" status line, headers of a few
// ordinary kinds among them exactly one decimal Content-Length, and a body of
// just that length. Nothing for any other answer.
std::optional<QByteArray> PlainBody(const QByteArray& response)
{
    const qsizetype headEnd = response.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    const QList<QByteArray> lines = response.left(headEnd).split('\n');
    if (lines.front() != "HTTP/1.0 200 OK\r" && lines.front() != "HTTP/1.1 200 OK\r")
        return std::nullopt;
    std::optional<qint64> length;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (i + 1 < lines.size()) {
            if (!line.endsWith('\r'))
                return std::nullopt;
            line.chop(1);
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return std::nullopt;
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        for (const char c : line.mid(colon + 1)) {
            if (c < 0x20 || c > 0x7E)
                return std::nullopt;
        }
        if (name == "content-length") {
            if (length || value.isEmpty() || value.size() > 8)
                return std::nullopt;
            for (const char c : value) {
                if (c < '0' || c > '9')
                    return std::nullopt;
            }
            length = value.toLongLong();
        } else if (name != "content-type" && name != "server" && name != "date") {
            return std::nullopt;
        }
    }
    const QByteArray body = response.mid(headEnd + 4);
    if (!length || body.size() != *length || *length > TtdBannerThread::MaxContentLength)
        return std::nullopt;
    return body;
}

} // namespace

int FuzzHttpResponse(const uint8_t* data, size_t size)
{
    EnsureCoreApplication();
    static const bool configured = [] {
        // Loopback is reached directly, whatever proxy the machine names.
        ::setenv("no_proxy", "127.0.0.1", 1);
        ::setenv("NO_PROXY", "127.0.0.1", 1);
        TtdBannerThread::SetHttpPortForTests(Server().Port());
        return true;
    }();
    Q_UNUSED(configured);

    const QByteArray response(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool announcesLength = response.toLower().contains("content-length");

    // A file that is there before the fetch is only touched once a length has
    // been announced.
    const QByteArray earlier("kept unless a length was announced");
    const QString path = WriteScratchFile(QStringLiteral("banner.tmp"), earlier);
    const FetchOutcome toFile = Fetch(response, path, true);
    FUZZ_CHECK(toFile.contentLength >= 0 && toFile.contentLength <= TtdBannerThread::MaxContentLength);
    if (!announcesLength) {
        FUZZ_CHECK(!toFile.succeeded);
        FUZZ_CHECK(FileContents(path) == earlier);
    }
    if (toFile.succeeded) {
        FUZZ_CHECK(toFile.received == toFile.contentLength);
        FUZZ_CHECK(FileContents(path).size() == toFile.contentLength);
    }

    const FetchOutcome toText = Fetch(response, QString(), false);
    if (!announcesLength)
        FUZZ_CHECK(!toText.succeeded);
    if (toText.succeeded) {
        FUZZ_CHECK(!toText.text.isEmpty());
        FUZZ_CHECK(toText.text.size() == toText.received);
    }

    // A plain, complete answer is kept whole.
    if (const std::optional<QByteArray> body = PlainBody(response)) {
        FUZZ_CHECK(toFile.succeeded);
        FUZZ_CHECK(FileContents(path) == *body);
        FUZZ_CHECK(toText.succeeded == !body->isEmpty());
        if (toText.succeeded)
            FUZZ_CHECK(toText.text == *body);
    }
    return 0;
}
