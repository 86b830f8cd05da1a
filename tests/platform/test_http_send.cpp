/*
 * Sends requests through the HTTP module to a scripted server on this machine and checks both
 * ends: what the server received and what the receiver was handed. The module passes header lines
 * and body pieces to a Collector while Send runs, and the Collector can end the transfer by
 * refusing a piece or asking for a stop. Send returns true only for a completed exchange, so the
 * failure tests look for false and then for what was, or was not, transferred. Each test row has
 * its own server.
 */
#include "platform/Modules.h"
#include "platform/http/HttpModule.h"
#include "tests/support/ScriptedHttpServer.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>

// Lets the enum travel in a QVariant, as test table columns do.
Q_DECLARE_METATYPE(HttpRequest::Method)

namespace {

// Keeps what a request receives, up to `most` body bytes.
class Collector final : public HttpReceiver {
public:
    explicit Collector(qsizetype most = 1 << 20) : most_(most) {}

    bool HeaderLine(const char* data, std::size_t size) noexcept override
    {
        // Lines are joined in the order they arrive, so the status line begins the text, which a
        // test relies on.
        head.append(data, qsizetype(size));
        return true;
    }

    bool Body(const char* data, std::size_t size) noexcept override
    {
        // A piece that would pass the limit is refused whole, not cut: with a limit of 1000 and
        // 990 bytes kept, a piece of 20 is dropped and 990 stay. Returning false makes Send fail.
        if (body.size() + qsizetype(size) > most_)
            return false;
        body.append(data, qsizetype(size));
        return true;
    }

    bool StopRequested() noexcept override { return stop; }

    QByteArray head;
    QByteArray body;
    // Atomic, so it may also be set from another thread while a request is running.
    std::atomic<bool> stop{false};

private:
    qsizetype most_;
};

HttpModule& Http()
{
    return LoadModule<HttpModule>(QString::fromLatin1(HttpModuleName));
}

} // namespace

class TestHttpSend : public QObject {
    Q_OBJECT

private slots:
    void methodsHeadersAndBody_data()
    {
        QTest::addColumn<HttpRequest::Method>("method");
        QTest::addColumn<QByteArray>("sentMethod");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("GET") << HttpRequest::Method::Get << QByteArray("GET") << QByteArray();
        QTest::newRow("POST") << HttpRequest::Method::Post << QByteArray("POST") << QByteArray(R"({"a": 1})");
        // Larger than libcurl's threshold for asking the server to continue first.
        QTest::newRow("large POST") << HttpRequest::Method::Post << QByteArray("POST") << QByteArray(5000, 'x');
        QTest::newRow("DELETE") << HttpRequest::Method::Delete << QByteArray("DELETE") << QByteArray();
    }

    void methodsHeadersAndBody()
    {
        QFETCH(HttpRequest::Method, method);
        QFETCH(QByteArray, sentMethod);
        QFETCH(QByteArray, body);
        ScriptedHttpServer server;
        server.Script({{201, "made"}});
        HttpRequest request;
        request.method = method;
        request.url = server.Url().toLatin1() + "/api/v1/x?y=1";
        request.headers = {"Authorization: Bearer 0123", "Content-Type: application/json"};
        request.body = body;
        Collector collector;
        QVERIFY(Http().Send(request, collector));
        QVERIFY(collector.head.startsWith("HTTP/1.1 201 "));
        QCOMPARE(collector.body, QByteArray("made"));
        // value(0) gives an empty request if none arrived, so the comparisons fail instead of
        // reading past the end of the list.
        const ReceivedRequest received = server.Requests().value(0);
        QCOMPARE(received.method, sentMethod);
        QCOMPARE(received.target, QByteArray("/api/v1/x?y=1"));
        QCOMPARE(received.Header("Authorization"), QByteArray("Bearer 0123"));
        QCOMPARE(received.body, body);
        // With an Expect header libcurl would wait for the server's consent before sending a large
        // body; it must be absent for the 5000 byte row too.
        QVERIFY(received.Header("Expect").isEmpty());
        QVERIFY(received.Header("User-Agent").isEmpty());
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("url");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("ftp") << QByteArray("ftp://127.0.0.1/") << QByteArray("A: b");
        QTest::newRow("file") << QByteArray("file:///etc/passwd") << QByteArray("A: b");
        QTest::newRow("no scheme") << QByteArray("127.0.0.1/") << QByteArray("A: b");
        QTest::newRow("a line break in the address") << QByteArray("http://127.0.0.1/\r\nX: y") << QByteArray("A: b");
        // The address is a good one, with %1 replaced by the port of the running server, so only
        // the line break in the header can be the reason for the refusal.
        QTest::newRow("a header of two lines") << QByteArray("http://127.0.0.1:%1/") << QByteArray("A: b\r\nX: y");
    }

    void refused()
    {
        QFETCH(QByteArray, url);
        QFETCH(QByteArray, header);
        ScriptedHttpServer server;
        HttpRequest request;
        request.url = url.replace("%1", QByteArray::number(server.Port()));
        request.headers = {header};
        Collector collector;
        QVERIFY(!Http().Send(request, collector));
        // A refusal must come before anything is sent; an error after the request went out would
        // not be enough.
        QVERIFY(server.Requests().isEmpty());
    }

    void receiverBoundsTheBody()
    {
        ScriptedHttpServer server;
        // One hundred times what the receiver accepts, so the transfer has to be broken off.
        server.Script({{200, QByteArray(100'000, 'x')}});
        HttpRequest request;
        request.url = server.Url().toLatin1() + '/';
        Collector collector(1000);
        QVERIFY(!Http().Send(request, collector));
        QVERIFY(collector.body.size() <= 1000);
    }

    // A server that never answers holds the request no longer than its limit,
    // and a stop ends it sooner.
    void silentServer_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("time limit") << false;
        QTest::newRow("stopped") << true;
    }

    void silentServer()
    {
        QFETCH(bool, stop);
        ScriptedHttpServer server;
        server.SetDefault(ScriptedAnswer::Silent());
        HttpRequest request;
        request.url = server.Url().toLatin1() + '/';
        // In milliseconds. The stopped row gets ten minutes, so that an early end can only come
        // from the stop and not from the limit; the other row has just 300 to wait.
        request.totalTimeoutMs = stop ? 600'000 : 300;
        Collector collector;
        // Set before sending, so the request must ask for it while no data arrives.
        collector.stop = stop;
        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY(!Http().Send(request, collector));
        // Far below the ten minutes a stopped request was allowed.
        QVERIFY(elapsed.elapsed() < 60'000);
    }
};

QTEST_GUILESS_MAIN(TestHttpSend)
#include "test_http_send.moc"
