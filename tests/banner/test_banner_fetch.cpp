/*
 * Runs TtdBannerThread against a scripted loopback server and SplitURL against a table of
 * addresses. For each test or data row, init starts a new server, points the fetch at its port and
 * names a target file in a new temporary folder; cleanup takes this down again. Most tests set the
 * raw response, call Fetch, which spins the event loop until the fetch object is gone, and then
 * compare the recorded outcome with the file and with what the server saw. The server lives in the
 * test's own thread, so it accepts and answers only while that event loop runs.
 */
#include "banner/BannerThread.h"
#include "banner/SplitUrl.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

namespace {

// A one-response HTTP server on loopback. Each connection gets exactly the bytes
// of `response` once its request head has arrived; then the server closes, drops
// or holds the connection as told.
class ScriptedHttpServer : public QObject {
public:
    // Close sends the whole response and then ends the connection in order, Drop aborts it, and
    // Hold leaves it open with nothing more to come.
    enum class After { Close, Drop, Hold };

    // Sent byte for byte, status line and headers included, so a test can announce one length and
    // send another.
    QByteArray response;
    After after = After::Close;
    QList<QByteArray> requests;
    // Counts connections the event loop has accepted, even those that never send a complete
    // request; requests holds only the complete ones.
    int connections = 0;

    ScriptedHttpServer()
    {
        if (!server_.listen(QHostAddress::LocalHost))
            qFatal("cannot listen on loopback");
        connect(&server_, &QTcpServer::newConnection, this, &ScriptedHttpServer::Accept);
    }

    quint16 Port() const { return server_.serverPort(); }
    // Whether a connection is waiting in the kernel that the loop has not seen yet.
    bool ConnectionPending() { return server_.waitForNewConnection(0); }

private:
    void Accept()
    {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            ++connections;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
        }
    }

    void Serve(QTcpSocket* socket)
    {
        QByteArray& head = heads_[socket];
        head += socket->readAll();
        // A socket stays in answered_ after its response, so further data on the same connection
        // neither records a second request nor sends a second answer.
        if (!head.contains("\r\n\r\n") || answered_.contains(socket))
            return;
        answered_ << socket;
        requests << head;
        socket->write(response);
        switch (after) {
        case After::Close:
            socket->disconnectFromHost();
            break;
        case After::Drop:
            // abort throws away what is still in the write buffer, so the response is pushed to
            // the system first. The client may still lose its tail, which is why the test of a
            // dropped connection asks only for a matching beginning.
            socket->flush();
            socket->abort();
            break;
        case After::Hold:
            break;
        }
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> heads_;
    QSet<QTcpSocket*> answered_;
};

// The head comes without its last line end; the blank line that closes it is added here.
QByteArray Response(const QByteArray& head, const QByteArray& body)
{
    return head + "\r\n\r\n" + body;
}

// The announced length is taken from the body, so it is right even for an empty one, which gets
// Content-Length: 0.
QByteArray Ok(const QByteArray& body)
{
    return Response("HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\nContent-Length: " + QByteArray::number(body.size()),
                    body);
}

// Repeats A to Z, so byte 0 and byte 26 are both 'A'. A shorter run is the beginning of any longer
// one, which lets a test compare a partly stored file with the full body.
QByteArray Bytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        bytes[i] = char('A' + i % 26);
    return bytes;
}

// What the completion handler saw.
struct Outcome {
    bool called = false;
    bool onMainThread = false;
    bool succeeded = false;
    // -1 marks a value the handler did not write, as distinct from a reported 0.
    qint32 contentLength = -1;
    qint32 received = -1;
    QByteArray text;
};

} // namespace

class TestBannerFetch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void splitsAddresses_data();
    void splitsAddresses();

    void fileModeStoresTheCompleteBody_data();
    void fileModeStoresTheCompleteBody();
    void textModeCollectsTheBodyUnchanged_data();
    void textModeCollectsTheBodyUnchanged();
    void sendsAPlainUncachedHttp10Get();
    void aBodyThatEndsEarlyFails_data();
    void aBodyThatEndsEarlyFails();
    void withoutAnAcceptableLengthNothingIsWritten_data();
    void withoutAnAcceptableLengthNothingIsWritten();
    void theLargestAllowedLengthIsRead();
    void addressesThatCannotReachPort80NeverConnect_data();
    void addressesThatCannotReachPort80NeverConnect();
    void aStopBeforeStartMakesNoConnection();
    void aFetchNeverStartedIsDeletedByItsCreator();
    void aSecondStartFetchesNothingMore();
    void aStopDuringASlowBodyEndsTheFetchAtOnce();
    void anUnwritableFileFails();
    void aDetachedOwnerIsNotCalledBack();
    void anOwnerThatIsGoneIsNotCalledBack();

private:
    // Runs one fetch to its end; `beforeStart` may request a stop or detach.
    Outcome Fetch(const QString& url, bool toFile, const std::function<void(TtdBannerThread&)>& beforeStart = {});
    // Names no port: the fetch gets it through SetHttpPortForTests, which init has called with the
    // port of the current server.
    QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1") + path; }

    std::unique_ptr<ScriptedHttpServer> server_;
    std::unique_ptr<QTemporaryDir> dir_;
    // Set anew by init for each test; the file itself does not exist until a test or a fetch
    // writes it.
    QString file_;
};

void TestBannerFetch::initTestCase()
{
    // The fetch honours the system's proxy settings; the loopback server must be
    // reached directly.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
}

void TestBannerFetch::init()
{
    // The server comes first, because the system picks its port and the fetch can be pointed at it
    // only afterwards.
    server_ = std::make_unique<ScriptedHttpServer>();
    TtdBannerThread::SetHttpPortForTests(server_->Port());
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    file_ = dir_->filePath(QStringLiteral("banner.tmp"));
}

void TestBannerFetch::cleanup()
{
    // The port of this test's server is replaced before that server goes, so the setting does not
    // carry over to the next test.
    TtdBannerThread::SetHttpPortForTests(0);
    server_.reset();
    dir_.reset();
}

// The fetch object is made with new and not deleted here: it deletes itself at its end, and the
// QPointer turning null is the sign of that. The handler writes into a local by reference, so this
// function must not return earlier. A fetch that is still there after 20 seconds therefore ends
// the whole program through qFatal instead of failing one test.
Outcome TestBannerFetch::Fetch(const QString& url, bool toFile,
                               const std::function<void(TtdBannerThread&)>& beforeStart)
{
    Outcome outcome;
    QObject owner;
    auto* thread = new TtdBannerThread(url, file_, toFile);
    QPointer<TtdBannerThread> alive(thread);
    thread->SetOnTerminate(&owner, [&outcome](TtdBannerThread& sender) {
        outcome.called = true;
        // The application object lives in the main thread, so comparing with its thread tells
        // whether the result was handed over from the fetch's thread.
        outcome.onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        outcome.succeeded = sender.Succeeded();
        outcome.contentLength = sender.ContentLength();
        outcome.received = sender.Received();
        outcome.text = sender.Text();
    });
    // Runs after the handler is set and before Start, so a detach has a handler to cut off and a
    // stop comes before any connection.
    if (beforeStart)
        beforeStart(*thread);
    thread->Start();
    // The object releases itself after the hand-over (or instead of it).
    if (!QTest::qWaitFor([&] { return alive.isNull(); }, 20000))
        qFatal("the fetch did not end");
    return outcome;
}

void TestBannerFetch::splitsAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("path");

    struct Row {
        const char* name;
        const char* address;
        const char* host;
        const char* path;
    };
    const Row rows[] = {
        {"site root and image", "http://banners.example.org/banner/td88x31x2.gif", "banners.example.org",
         "/banner/td88x31x2.gif"},
        {"no scheme", "banners.example.org/banner/td88x31x2.gif", "banners.example.org", "/banner/td88x31x2.gif"},
        {"upper-case scheme", "HTTP://Banners.Example.org/A.GIF", "Banners.Example.org", "/A.GIF"},
        {"port stays in the host", "http://host.example:8080/a.gif", "host.example:8080", "/a.gif"},
        {"https is not a scheme here", "https://host.example/a.gif", "https:", "//host.example/a.gif"},
        {"no slash after the scheme", "http://host.example", "", "host.example"},
        {"no slash at all", "host.example", "", "host.example"},
        {"empty host", "http:///a.gif", "", "/a.gif"},
        {"only the root", "http://host.example/", "host.example", "/"},
        {"empty", "", "", ""},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << QString(row.address) << QString(row.host) << QString(row.path);
}

void TestBannerFetch::splitsAddresses()
{
    QFETCH(QString, address);
    QFETCH(QString, host);
    QFETCH(QString, path);
    const TUrlParts parts = SplitURL(address);
    QCOMPARE(parts.Host, host);
    QCOMPARE(parts.Path, path);
}

void TestBannerFetch::fileModeStoresTheCompleteBody_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QByteArray>("body");

    // The status does not decide in file mode: the 404 row expects success too, because all 9
    // announced bytes of "not found" arrive.
    const QByteArray gif = "GIF89a" + Bytes(200);
    QTest::newRow("image") << Ok(gif) << gif;
    QTest::newRow("3000 bytes, several reads") << Ok(Bytes(3000)) << Bytes(3000);
    QTest::newRow("empty body of length 0") << Ok({}) << QByteArray();
    QTest::newRow("error page with its length")
        << Response("HTTP/1.0 404 Not Found\r\nContent-Length: 9", "not found") << QByteArray("not found");
    QTest::newRow("length header in another case, blanks round the value")
        << Response("HTTP/1.1 200 OK\r\ncontent-LENGTH:   5  ", "12345") << QByteArray("12345");
}

void TestBannerFetch::fileModeStoresTheCompleteBody()
{
    QFETCH(QByteArray, response);
    QFETCH(QByteArray, body);
    // At 46 bytes this is longer than the bodies of 0, 5 and 9 bytes, so a file that was
    // overwritten but not cut would show leftover text.
    WriteFile(file_, "an older and longer file that must be replaced");
    server_->response = response;

    const Outcome outcome = Fetch(Url("/banner/a.gif"), true);

    QVERIFY(outcome.called);
    QVERIFY(outcome.onMainThread);
    QVERIFY(outcome.succeeded);
    QCOMPARE(outcome.contentLength, body.size());
    // Announced and received length are checked separately: success in file mode means that the
    // two agree.
    QCOMPARE(outcome.received, body.size());
    QVERIFY(QFile::exists(file_));
    QCOMPARE(ReadFile(file_), body);
}

void TestBannerFetch::textModeCollectsTheBodyUnchanged_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("succeeded");

    // The length is given because the text holds zero bytes, at which a plain C string would end:
    // 8 for the section, 1 zero, 4 letters, 2 for the line end, 2 zeros and 3 letters make 20.
    const QByteArray withZeros("[banner]\0line\r\n\0\0end", 20);
    QTest::newRow("description") << Ok("[banner]\r\nx|y\r\n") << QByteArray("[banner]\r\nx|y\r\n") << true;
    QTest::newRow("zero bytes kept") << Ok(withZeros) << withZeros << true;
    QTest::newRow("3000 bytes") << Ok(Bytes(3000)) << Bytes(3000) << true;
    // The same response succeeds in file mode, where 0 of 0 bytes is a complete body.
    QTest::newRow("empty body fails") << Ok({}) << QByteArray() << false;
    // Text mode asks only for some text, whatever length was announced.
    QTest::newRow("short body still counts")
        << Response("HTTP/1.0 200 OK\r\nContent-Length: 100", "short") << QByteArray("short") << true;
}

void TestBannerFetch::textModeCollectsTheBodyUnchanged()
{
    QFETCH(QByteArray, response);
    QFETCH(QByteArray, text);
    QFETCH(bool, succeeded);
    server_->response = response;

    const Outcome outcome = Fetch(Url("/banner.ini"), false);

    QVERIFY(outcome.called);
    QCOMPARE(outcome.succeeded, succeeded);
    QCOMPARE(outcome.text, text);
    QCOMPARE(outcome.received, text.size());
    // The file name is passed in text mode too, but no file may come of it.
    QVERIFY(!QFile::exists(file_));
}

void TestBannerFetch::sendsAPlainUncachedHttp10Get()
{
    server_->response = Ok("x");
    // The upper-case scheme must be taken off like a lower-case one, since the request line
    // checked below carries the path alone.
    Fetch(QStringLiteral("HTTP://127.0.0.1/banner/td88x31x2.gif"), true);

    QCOMPARE(server_->requests.size(), 1);
    // Splitting at '\n' leaves the '\r' on each line, so the expected line ends in it.
    const QList<QByteArray> lines = server_->requests[0].split('\n');
    QCOMPARE(lines[0], QByteArray("GET /banner/td88x31x2.gif HTTP/1.0\r"));
    // Lower case makes the checks independent of how the header names are written, and the '\n'
    // before each name ties it to the start of a line.
    const QByteArray head = server_->requests[0].toLower();
    QVERIFY(head.contains("\npragma: no-cache\r\n"));
    QVERIFY(!head.contains("\nuser-agent:"));
    QVERIFY(!head.contains("\naccept:"));
    QVERIFY(!head.contains("\nrange:"));
    QVERIFY(!head.contains("\nif-modified-since:"));
}

void TestBannerFetch::aBodyThatEndsEarlyFails_data()
{
    QTest::addColumn<int>("after");
    QTest::newRow("server closes early") << int(ScriptedHttpServer::After::Close);
    QTest::newRow("connection dropped") << int(ScriptedHttpServer::After::Drop);
}

void TestBannerFetch::aBodyThatEndsEarlyFails()
{
    QFETCH(int, after);
    server_->after = ScriptedHttpServer::After(after);
    // 1500 of 5000 announced bytes: the fetch can tell the early end only by comparing what
    // arrived with the announced length.
    server_->response = Response("HTTP/1.0 200 OK\r\nContent-Length: 5000", Bytes(1500));

    const Outcome outcome = Fetch(Url("/a.gif"), true);

    QVERIFY(outcome.called);
    QVERIFY(!outcome.succeeded);
    QCOMPARE(outcome.contentLength, 5000);
    // The file keeps what arrived.
    const QByteArray kept = ReadFile(file_);
    QCOMPARE(kept.size(), outcome.received);
    QVERIFY(Bytes(1500).startsWith(kept));
    // An orderly close delivers all 1500 bytes, so there the file must hold them all. After an
    // abort any shorter beginning is accepted, as long as its size equals the received count.
    if (ScriptedHttpServer::After(after) == ScriptedHttpServer::After::Close)
        QCOMPARE(kept, Bytes(1500));
}

void TestBannerFetch::withoutAnAcceptableLengthNothingIsWritten_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<bool>("fileExisted");

    const QByteArray chunked = Response("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked", "5\r\nhello\r\n0\r\n\r\n");
    const QByteArray untilClose = Response("HTTP/1.0 200 OK\r\nContent-Type: image/gif", "GIF89a");
    const QByteArray notDecimal = Response("HTTP/1.0 200 OK\r\nContent-Length: 12abc", "GIF89a");
    // One byte above the limit. Only 6 bytes follow, so the refusal has to come from the header
    // and not from the amount of data.
    const QByteArray tooLarge = Response(
        "HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(TtdBannerThread::MaxContentLength + 1), "GIF89a");
    // Four responses, each with and without an earlier file, make eight rows.
    for (bool existed : {false, true}) {
        const char* state = existed ? ", old file kept" : ", no file made";
        QTest::addRow("chunked%s", state) << chunked << existed;
        QTest::addRow("read until close%s", state) << untilClose << existed;
        QTest::addRow("length not a number%s", state) << notDecimal << existed;
        QTest::addRow("over 16 MiB%s", state) << tooLarge << existed;
    }
}

void TestBannerFetch::withoutAnAcceptableLengthNothingIsWritten()
{
    QFETCH(QByteArray, response);
    QFETCH(bool, fileExisted);
    const QByteArray old = "the previous banner";
    if (fileExisted)
        WriteFile(file_, old);
    server_->response = response;

    // Both modes run against the same server, each over a connection of its own. The earlier file,
    // or its absence, must survive both passes, so a file made by the first would also fail the
    // second.
    for (bool toFile : {true, false}) {
        const Outcome outcome = Fetch(Url("/a.gif"), toFile);
        QVERIFY(outcome.called);
        QVERIFY(!outcome.succeeded);
        QCOMPARE(outcome.received, 0);
        QVERIFY(outcome.text.isEmpty());
        QCOMPARE(QFile::exists(file_), fileExisted);
        if (fileExisted)
            QCOMPARE(ReadFile(file_), old);
    }
}

void TestBannerFetch::theLargestAllowedLengthIsRead()
{
    // The refusal starts just above 16 MiB: at the limit the body is taken (here it
    // ends early, so the fetch fails, but the file has been started).
    server_->response = Response(
        "HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(TtdBannerThread::MaxContentLength), Bytes(10));
    const Outcome outcome = Fetch(Url("/a.gif"), true);
    QVERIFY(!outcome.succeeded);
    QCOMPARE(outcome.contentLength, TtdBannerThread::MaxContentLength);
    QCOMPARE(ReadFile(file_), Bytes(10));
}

void TestBannerFetch::addressesThatCannotReachPort80NeverConnect_data()
{
    QTest::addColumn<QString>("address");
    // Data functions run before init, when no server exists yet, so the port stays a placeholder
    // that the test fills in.
    QTest::newRow("port in the host") << QStringLiteral("http://127.0.0.1:%1/a.gif");
    QTest::newRow("https") << QStringLiteral("https://127.0.0.1/a.gif");
    QTest::newRow("no slash") << QStringLiteral("http://127.0.0.1");
    QTest::newRow("empty host") << QStringLiteral("http:///a.gif");
    QTest::newRow("user information") << QStringLiteral("http://me@127.0.0.1/a.gif");
}

void TestBannerFetch::addressesThatCannotReachPort80NeverConnect()
{
    QFETCH(QString, address);
    // Even the port the server really listens on is never used from the address.
    if (address.contains(u'%'))
        address = address.arg(server_->Port());
    server_->response = Ok("GIF89a");

    const Outcome outcome = Fetch(address, true);

    QVERIFY(outcome.called);
    QVERIFY(!outcome.succeeded);
    QVERIFY(!QFile::exists(file_));
    // The two checks complement each other: connections counts what the event loop accepted, and
    // this one finds a connection that came in too late for the loop to see it.
    QVERIFY(!server_->ConnectionPending());
    QCOMPARE(server_->connections, 0);
}

void TestBannerFetch::aStopBeforeStartMakesNoConnection()
{
    server_->response = Ok("GIF89a");

    // Fetch still calls Start afterwards. The handler must be called all the same, so that an
    // owner waiting for the end is not left waiting.
    const Outcome outcome = Fetch(Url("/a.gif"), true, [](TtdBannerThread& thread) { thread.Terminate(); });

    QVERIFY(outcome.called);
    QVERIFY(!outcome.succeeded);
    QVERIFY(!server_->ConnectionPending());
    QCOMPARE(server_->connections, 0);
    QVERIFY(!QFile::exists(file_));
}

void TestBannerFetch::aFetchNeverStartedIsDeletedByItsCreator()
{
    server_->response = Ok("GIF89a");
    bool called = false;
    QObject owner;
    auto thread = std::make_unique<TtdBannerThread>(Url("/a.gif"), file_, true);
    thread->SetOnTerminate(&owner, [&called](TtdBannerThread&) { called = true; });

    // Until Start the object belongs to its creator and may be deleted like any other; a started
    // one deletes itself and must not be held by a unique_ptr.
    thread.reset();
    // Gives a queued callback or a late connection time to show up before the checks that there
    // was none.
    QTest::qWait(50);

    QVERIFY(!called);
    QVERIFY(!server_->ConnectionPending());
    QCOMPARE(server_->connections, 0);
}

void TestBannerFetch::aSecondStartFetchesNothingMore()
{
    server_->response = Ok("GIF89a");

    // The hook starts the fetch and Fetch then starts it again, so the same object gets two Start
    // calls in a row.
    const Outcome outcome = Fetch(Url("/a.gif"), true, [](TtdBannerThread& thread) { thread.Start(); });

    QVERIFY(outcome.called);
    QVERIFY(outcome.succeeded);
    QCOMPARE(ReadFile(file_), QByteArray("GIF89a"));
    QVERIFY(!server_->ConnectionPending());
    QCOMPARE(server_->connections, 1);
}

void TestBannerFetch::aStopDuringASlowBodyEndsTheFetchAtOnce()
{
    // The server sends part of the body and then nothing, holding the connection
    // open; only the stop can end this fetch before the stall timeout.
    server_->after = ScriptedHttpServer::After::Hold;
    server_->response = Response("HTTP/1.0 200 OK\r\nContent-Length: 100000", Bytes(700));

    Outcome outcome;
    QObject owner;
    auto* thread = new TtdBannerThread(Url("/slow.gif"), file_, true);
    QPointer<TtdBannerThread> alive(thread);
    thread->SetOnTerminate(&owner, [&outcome](TtdBannerThread& sender) {
        outcome.called = true;
        outcome.succeeded = sender.Succeeded();
        outcome.received = sender.Received();
    });
    thread->Start();
    // Waits for all 700 bytes, which makes the later counts exact. From then on the fetch sits
    // waiting for the remaining 99300.
    QTRY_COMPARE_WITH_TIMEOUT(thread->Received(), 700, 10000);

    thread->Terminate();
    thread->SetSucceeded(false);
    // Spins the event loop, so the handler fills outcome while the local is still there; the
    // object goes only after that.
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 10000);

    QVERIFY(outcome.called);
    QVERIFY(!outcome.succeeded);
    QCOMPARE(outcome.received, 700);
    // A stopped fetch leaves the part it has stored, just as one cut off by the server does.
    QCOMPARE(ReadFile(file_), Bytes(700));
}

void TestBannerFetch::anUnwritableFileFails()
{
    server_->response = Ok("GIF89a");
    // The folder of this path does not exist and opening a file does not create it, so the open
    // fails whatever rights the test runs with.
    file_ = dir_->filePath(QStringLiteral("missing-folder/banner.tmp"));

    const Outcome outcome = Fetch(Url("/a.gif"), true);

    QVERIFY(outcome.called);
    QVERIFY(!outcome.succeeded);
    QVERIFY(!QFile::exists(file_));
}

void TestBannerFetch::aDetachedOwnerIsNotCalledBack()
{
    server_->response = Ok("GIF89a");
    // Fetch has already set the handler when the hook detaches it. The object must still delete
    // itself, or Fetch would run into its time limit.
    const Outcome outcome = Fetch(Url("/a.gif"), true, [](TtdBannerThread& thread) { thread.Detach(); });
    QVERIFY(!outcome.called);
    // The fetch itself still ran to its end.
    QCOMPARE(ReadFile(file_), QByteArray("GIF89a"));
}

void TestBannerFetch::anOwnerThatIsGoneIsNotCalledBack()
{
    server_->after = ScriptedHttpServer::After::Hold;
    // 10 of 100000 bytes keep the fetch alive until the test stops it.
    server_->response = Response("HTTP/1.0 200 OK\r\nContent-Length: 100000", Bytes(10));

    bool called = false;
    auto owner = std::make_unique<QObject>();
    auto* thread = new TtdBannerThread(Url("/slow.gif"), file_, true);
    QPointer<TtdBannerThread> alive(thread);
    thread->SetOnTerminate(owner.get(), [&called](TtdBannerThread&) { called = true; });
    thread->Start();
    QTRY_COMPARE_WITH_TIMEOUT(thread->Received(), 10, 10000);

    // The owner goes away during the fetch, as the banner manager's destructor does.
    thread->Terminate();
    // The event loop does not run between the stop and this line, so the hand-over to the main
    // thread finds the owner already gone.
    owner.reset();
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 10000);
    QVERIFY(!called);
}

// Makes a core application without windows; its event loop is enough for the server, the timers
// and the callbacks.
QTEST_GUILESS_MAIN(TestBannerFetch)
#include "test_banner_fetch.moc"
