/*
 * Runs a real HttpServer inside the test process and sends it loopback requests that go past its
 * limits on head, body, time, rate and number of connections. init() puts up a server with default
 * settings before each test or data row; a test that needs other limits calls start() again, which
 * replaces the one in server_. The echo handler counts in handled_ what the server lets through,
 * so a refused request must leave that count alone. The tests that strain the server end in
 * expectStillServing(), which shows that it has recovered.
 */
#include "server/http/HttpServer.h"
#include "tests/support/LoopbackHttp.h"

#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Far above what the test itself holds, far below what a buffered flood would take.
constexpr long memoryBoundKiB = 256 * 1024;

// Stands in for the API: says what arrived, so the tests see what got through.
ApiHandlerFactory echo(std::atomic<int>* handled)
{
    return [handled] {
        return [handled](const ApiRequest& request) -> ApiResponse {
            // Atomic, as the server is started with two threads while the test reads the counter
            // from its own.
            handled->fetch_add(1);
            // The status tells the tests which method arrived: submissionFlood() counts 201 as an
            // accepted POST. Path and query go in unescaped, so a test must not put a quote or
            // backslash in them if the answer is to stay valid JSON.
            return {request.method == "POST" ? 201 : 200,
                    "{\"path\":\"" + request.path + "\",\"query\":\"" + request.query
                        + "\",\"size\":" + QByteArray::number(request.body.size()) + '}'};
        };
    };
}

} // namespace

class TestHttpLimits : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void answersWithinTheLimits();
    void headOverItsLimit_data();
    void headOverItsLimit();
    void bodyOverItsLimit_data();
    void bodyOverItsLimit();
    void bodyTooSlow();
    void idleConnectionClosed();
    void submissionFlood();
    void submissionsBehindTheProxy();
    void twoThousandConnections();
    void handlerThatThrows();
    void stopFinishesRequestsBegun();

private:
    void start(HttpSettings settings);
    void expectStillServing();

    std::unique_ptr<HttpServer> server_;
    // The echo handler keeps a pointer to this, and members are destroyed in reverse order, so it
    // would go before server_. cleanup() resets the server first for that reason.
    std::atomic<int> handled_{0};
};

// A failed check in here returns from start() alone: the test is marked as failed, but its caller
// goes on.
void TestHttpLimits::start(HttpSettings settings)
{
    // Port 0 lets the system pick a free port, so tests ask server_->Port() after the start and
    // never assume a number.
    settings.port = 0;
    settings.threads = 2;
    // The assignment destroys the server from init() before the new one is started.
    server_ = std::make_unique<HttpServer>(settings, echo(&handled_));
    QString error;
    QVERIFY2(server_->Start(&error), qPrintable(error));
}

void TestHttpLimits::init()
{
    handled_ = 0;
    start(HttpSettings{});
}

void TestHttpLimits::cleanup()
{
    server_.reset();
}

// After each abuse: a plain request is answered, every request begun is done
// with, and memory stays where it was.
void TestHttpLimits::expectStillServing()
{
    // A new connection, so that accepting is tested too and not just the connections already open.
    LoopbackConnection client(server_->Port());
    QCOMPARE(client.Request("GET", "/healthz").status, 200);
    // Polled, because a request can end a little after its client has seen the answer or the
    // close.
    QTRY_COMPARE_WITH_TIMEOUT(server_->RequestsInFlight(), 0, 30'000);
    // The server lives in this process, so the process's own resident memory covers it, together
    // with the test's client buffers.
    QVERIFY2(ResidentKiB(getpid()) < memoryBoundKiB, qPrintable(QString::number(ResidentKiB(getpid()))));
}

void TestHttpLimits::answersWithinTheLimits()
{
    LoopbackConnection client(server_->Port());
    // A field of 7 KiB must still pass, while headOverItsLimit() expects 9 KiB to be refused: the
    // two hold the limit between them.
    auto answer = client.Request("GET", "/api/v1/daily/2026-12-17/4?limit=10&around=a%20b", {},
                                 "X-Long: " + QByteArray(7 * 1024, 'x') + "\r\n");
    QCOMPARE(answer.status, 200);
    // The query arrives without its question mark and still encoded: a%20b is not turned into a
    // space.
    QCOMPARE(answer.body, R"({"path":"/api/v1/daily/2026-12-17/4","query":"limit=10&around=a%20b","size":0})");
    QCOMPARE(HeaderValue(answer.head, "Content-Type"), "application/json");
    QCOMPARE(HeaderValue(answer.head, "Content-Length").toInt(), answer.body.size());
    QVERIFY(HeaderValue(answer.head, "Server").isEmpty());
    // The same connection is kept for the next request, with a body at its limit.
    answer = client.Request("POST", "/echo", QByteArray(64 * 1024, 'b'));
    QCOMPARE(answer.status, 201);
    QCOMPARE(answer.body, R"({"path":"/echo","query":"","size":65536})");
}

void TestHttpLimits::headOverItsLimit_data()
{
    // The library's own answers: its connection memory is the head's limit.
    QTest::addColumn<QByteArray>("head");
    // The status depends on the part that is too long: 431 for the fields, 414 for the path in the
    // request line.
    QTest::addColumn<int>("status");
    QTest::newRow("one long field") << "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Long: " + QByteArray(9 * 1024, 'x')
            + "\r\n\r\n" << 431;
    QByteArray many = "GET /healthz HTTP/1.1\r\nHost: x\r\n";
    // No field is long by itself. With 28 to 30 bytes each, the 300 fields add up to 8890 bytes,
    // so it is their sum that breaks the limit.
    for (int i = 0; i < 300; ++i)
        many += "X-F" + QByteArray::number(i) + ": 0123456789abcdefghij\r\n";
    QTest::newRow("many fields") << many + "\r\n" << 431;
    QTest::newRow("long path") << "GET /" + QByteArray(9 * 1024, 'p') + " HTTP/1.1\r\nHost: x\r\n\r\n" << 414;
}

void TestHttpLimits::headOverItsLimit()
{
    QFETCH(QByteArray, head);
    QFETCH(int, status);
    LoopbackConnection client(server_->Port());
    // The result is not checked: the server may refuse and close before it has taken every byte.
    client.Send(head);
    QCOMPARE(client.Read().status, status);
    QVERIFY(client.WaitClosed(30'000));
    // Compared before expectStillServing(), whose own request goes to the same server and could be
    // counted.
    QCOMPARE(handled_.load(), 0);
    expectStillServing();
}

void TestHttpLimits::bodyOverItsLimit_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("chunked");
    // 66560 is 65 * 1024, one KiB above the 65536 that answersWithinTheLimits() gets accepted, and
    // just what the test then sends.
    QTest::newRow("declared") << QByteArray("Content-Length: 66560\r\n") << false;
    // Twenty nines do not fit in 64 bits, so this length must be refused as well, not wrapped
    // round to a small one.
    QTest::newRow("declared absurdly") << QByteArray("Content-Length: 99999999999999999999\r\n") << false;
    // No length is declared here, so the server can find the excess only by adding up the chunks
    // as they come.
    QTest::newRow("chunked") << QByteArray("Transfer-Encoding: chunked\r\n") << true;
}

void TestHttpLimits::bodyOverItsLimit()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, chunked);
    LoopbackConnection client(server_->Port());
    client.Send("POST /echo HTTP/1.1\r\nHost: x\r\n" + head + "\r\n");
    // The chunk size is hexadecimal: 400 is 1024 bytes. The closing zero chunk is never sent, so
    // the body cannot be taken as complete.
    const QByteArray chunk = chunked ? "400\r\n" + QByteArray(1024, 'c') + "\r\n" : QByteArray(1024, 'c');
    // 65 KiB, sent while the server takes it; it may stop reading any time.
    for (int i = 0; i < 65 && client.Send(chunk); ++i) {}
    const auto answer = client.Read();
    // A declared length can be refused from the head alone, so the 413 must arrive. A chunked body
    // is cut off while it is being sent, and the connection may then end with no answer, which
    // reads as status 0.
    if (!chunked)
        QCOMPARE(answer.status, 413);
    else
        QVERIFY2(answer.status == 0 || answer.status == 413, answer.head.constData());
    QVERIFY(client.WaitClosed(30'000));
    QCOMPARE(handled_.load(), 0);
    expectStillServing();
}

void TestHttpLimits::bodyTooSlow()
{
    HttpSettings settings;
    settings.requestMs = 2'000;
    start(settings);
    LoopbackConnection client(server_->Port());
    QVERIFY(client.Send("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 60\r\n\r\n"));
    // A byte a second: the whole body would take a minute, the limit is 2 s.
    int sent = 0;
    // TCP can accept a send shortly after the other side has closed, so the loop may run a little
    // past the limit. The test therefore asks only for fewer than 60 bytes, not for an exact
    // count.
    while (sent < 60 && client.Send("x")) {
        ++sent;
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    QVERIFY2(sent < 60, "the server took the whole slow body");
    QCOMPARE(handled_.load(), 0);
    expectStillServing();
}

void TestHttpLimits::idleConnectionClosed()
{
    HttpSettings settings;
    settings.idleSeconds = 1;
    start(settings);
    LoopbackConnection client(server_->Port());
    QVERIFY(client.WaitClosed(60'000));
    // Opened after the first one has closed, so each connection has its own idle time. The first
    // sends nothing at all; this one stops in the middle of a field name and must not be kept for
    // that.
    LoopbackConnection halfHead(server_->Port());
    halfHead.Send("GET /healthz HTTP/1.1\r\nHo");
    QVERIFY(halfHead.WaitClosed(60'000));
    expectStillServing();
}

void TestHttpLimits::submissionFlood()
{
    HttpSettings settings;
    settings.submissionsPerMinute = 30;
    settings.submissionBurst = 10;
    start(settings);
    const auto begin = std::chrono::steady_clock::now();
    int accepted = 0;
    int refused = 0;
    for (int i = 0; i < 300; ++i) {
        // A new connection for each submission: the limit has to hold for the address, not for the
        // connection.
        LoopbackConnection client(server_->Port());
        const auto answer = client.Request("POST", "/api/v1/daily/2026-12-17/4/results", QByteArray(2000, 'm'));
        if (answer.status == 201) {
            ++accepted;
        } else {
            QCOMPARE(answer.status, 429);
            // toInt() gives 0 for a missing header, so this also proves that Retry-After is there.
            QVERIFY(HeaderValue(answer.head, "Retry-After").toInt() >= 1);
            ++refused;
        }
    }
    const double minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / 60.0;
    QVERIFY(accepted >= 10);
    // The burst plus what was refilled meanwhile: a run of 3 s is 0.05 minutes, int(1.5) is 1, so
    // at most 10 + 1 + 1 = 12 are accepted. The last 1 is a margin.
    QVERIFY2(accepted <= 10 + int(minutes * 30) + 1, qPrintable(QString::number(accepted)));
    QCOMPARE(handled_.load(), accepted);
    QVERIFY(refused > 0);
    // Reading the table is no submission: not limited.
    for (int i = 0; i < 20; ++i)
        QCOMPARE(LoopbackConnection(server_->Port()).Request("GET", "/api/v1/daily/2026-12-17/4").status, 200);
    expectStillServing();
}

void TestHttpLimits::submissionsBehindTheProxy()
{
    HttpSettings settings;
    settings.submissionBurst = 2;
    settings.trustedProxy = "127.0.0.1";
    start(settings);
    const std::uint16_t port = server_->Port();
    auto send = [port](const QByteArray& client) {
        // The first entry is the same for every client. If the server took that one instead of the
        // last, they would share one bucket and the second client's first request would get 429.
        return LoopbackConnection(port)
            .Request("POST", "/echo", "{}", "X-Forwarded-For: 6.6.6.6, " + client + "\r\n")
            .status;
    };
    // Each client has its own bucket, though all come from the proxy's address.
    for (int client = 0; client < 20; ++client) {
        const QByteArray address = "192.0.2." + QByteArray::number(client);
        QCOMPARE(send(address), 201);
        QCOMPARE(send(address), 201);
        QCOMPARE(send(address), 429);
    }
    // Three addresses but one bucket: IPv6 is counted by its /64, here 2001:db8::/64, so the third
    // request goes over the burst of 2.
    QCOMPARE(send("2001:db8::1"), 201);
    QCOMPARE(send("2001:db8::2"), 201);
    QCOMPARE(send("2001:db8::3"), 429);
    expectStillServing();
}

void TestHttpLimits::twoThousandConnections()
{
    constexpr int count = 2'000;
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    // Client and server ends are both in this process, so each connection takes two descriptors: 2
    // * 2000 + 200 = 4200. The soft limit can be raised only as far as the hard one; if that is
    // too low, the test is skipped.
    if (files.rlim_cur < 2 * count + 200) {
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, 2 * count + 200);
        setrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur < 2 * count + 200)
        QSKIP("the system allows this process too few open files");
    // More connections than the server takes at once, so that some are refused.
    HttpSettings settings;
    settings.connections = 1'000;
    // All the clients come from one address, so the limit per address is raised out of the way and
    // the total of 1000 decides.
    settings.connectionsPerAddress = count;
    start(settings);

    std::vector<std::unique_ptr<LoopbackConnection>> clients;
    for (int i = 0; i < count; ++i) {
        clients.push_back(std::make_unique<LoopbackConnection>(server_->Port(), 60'000));
        clients.back()->Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
    }
    int served = 0;
    int closed = 0;
    // Reading starts only after every client has connected and sent, so the connections are
    // pressed on the server together. A client is either served with 200 or closed without an
    // answer; anything else fails.
    for (auto& client : clients) {
        if (!client->IsOpen()) {
            ++closed;
            continue;
        }
        const auto answer = client->Read();
        if (answer.status == 200)
            ++served;
        else if (answer.status == 0 && client->WaitClosed(60'000))
            ++closed;
        else
            QFAIL(answer.head.constData());
    }
    QCOMPARE(served + closed, count);
    QVERIFY(served > 0);
    // Clients that were served may still hold their places, and the new connection in
    // expectStillServing() needs one.
    clients.clear();
    expectStillServing();
}

void TestHttpLimits::handlerThatThrows()
{
    HttpSettings oneThread;
    oneThread.port = 0;
    // With one thread, the thread that ran the failing handler has to answer the next request too.
    // start() is not used, as it would set two threads and the echo handler.
    oneThread.threads = 1;
    server_ = std::make_unique<HttpServer>(oneThread, [] {
        return [](const ApiRequest& request) -> ApiResponse {
            if (request.path == "/throw")
                throw std::runtime_error("the handler failed");
            return {200, "{}"};
        };
    });
    QString error;
    QVERIFY(server_->Start(&error));
    LoopbackConnection client(server_->Port());
    QCOMPARE(client.Request("GET", "/throw").status, 500);
    QCOMPARE(client.Request("GET", "/healthz").status, 200);

    std::atomic<int> made{0};
    // Here the factory fails, not the handler. Start() must succeed all the same, the first
    // request gets 503, and the next one calls the factory again and gets its answer.
    server_ = std::make_unique<HttpServer>(oneThread, [&made]() -> ApiHandler {
        if (made.fetch_add(1) == 0)
            throw std::runtime_error("no database");
        return [](const ApiRequest&) -> ApiResponse { return {200, "{}"}; };
    });
    QVERIFY(server_->Start(&error));
    LoopbackConnection again(server_->Port());
    QCOMPARE(again.Request("GET", "/healthz").status, 503);
    QCOMPARE(again.Request("GET", "/healthz").status, 200);
}

void TestHttpLimits::stopFinishesRequestsBegun()
{
    LoopbackConnection begun(server_->Port());
    // Two of the four bytes announced: the request is begun but cannot finish until the test sends
    // the rest.
    QVERIFY(begun.Send("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\nab"));
    // The stop must not start before the server has counted the request, or there would be nothing
    // begun for it to wait for.
    QTRY_COMPARE_WITH_TIMEOUT(server_->RequestsInFlight(), 1, 30'000);
    // On a thread of its own, because this one still has to send the rest of the body that the
    // stop waits for.
    std::thread stopping([this] { server_->Stop(60'000); });
    // A failed check below returns early: the stop is waited for all the same.
    const auto joinStopping = qScopeGuard([&stopping] { stopping.join(); });
    // Stopping takes no new connection, but lets the request begun finish.
    QTRY_VERIFY_WITH_TIMEOUT(!LoopbackConnection(server_->Port(), 1'000).IsOpen(), 30'000);
    QVERIFY(begun.Send("cd"));
    const auto answer = begun.Read();
    QCOMPARE(answer.status, 201);
    QCOMPARE(answer.body, R"({"path":"/echo","query":"","size":4})");
    QCOMPARE(HeaderValue(answer.head, "Connection"), "close");
}

QTEST_GUILESS_MAIN(TestHttpLimits)
#include "test_http_limits.moc"
