/*
 * Starts the server program twice and sends to both from four threads, then judges by the statuses
 * and JSON that come back, not by looking into the database. initTestCase() starts the processes,
 * or skips the test when the environment names no PostgreSQL. The answers are gathered in vectors
 * and checked only after the threads are joined; then both servers are asked for the table.
 * cleanupTestCase() stops both and expects exit code 0.
 */
#include "tests/support/DailySolves.h"
#include "tests/support/LoopbackHttp.h"
#include "tests/support/ServerProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <thread>
#include <vector>

// Two server processes on one PostgreSQL database (the test runs under
// pg_virtualenv, which gives libpq its PG* variables), clients sending to both
// at once: every result kept once, and both answer the same table.
class TestHttpTwoServers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void submissionsToBothAtOnce();

private:
    ServerProcess servers_[2];
};

void TestHttpTwoServers::initTestCase()
{
    // Either variable is enough to go on. A skip in initTestCase() leaves out the test functions
    // as well.
    if (qEnvironmentVariableIsEmpty("PGHOST") && qEnvironmentVariableIsEmpty("PGPORT"))
        QSKIP("no PostgreSQL: run under pg_virtualenv -t");
    for (ServerProcess& server : servers_) {
        QString error;
        // All clients come from one address and would share one bucket, so the rate limit is set
        // far above the 240 submissions sent: 120 + 2 * 60.
        QVERIFY2(server.Start(QStringLiteral(PELMORA_SERVER_PROGRAM),
                              {"--database", "postgresql:", "--threads", "2", "--submissions-per-minute", "1000000",
                               "--submission-burst", "1000000"},
                              &error),
                 qPrintable(error));
    }
}

void TestHttpTwoServers::cleanupTestCase()
{
    for (ServerProcess& server : servers_)
        QCOMPARE(server.Stop(), 0);
}

void TestHttpTwoServers::submissionsToBothAtOnce()
{
    constexpr int distinct = 120;
    constexpr int duplicated = 60;
    const QDate today = QDateTime::currentDateTimeUtc().date();
    const QByteArray day = today.toString(Qt::ISODate).toLatin1();
    const QByteArray target = "/api/v1/daily/" + day + "/4/results";
    const auto moves = DailySolveMoves(today, 4, 700);
    // The number decides both ids and the name, so the same number sent to the two servers is
    // meant as the same submission. The moves are shared by all threads and only read.
    auto body = [&moves](int install) {
        return SubmissionBody(TestHexId(std::uint64_t(install), 1), TestHexId(std::uint64_t(install), 2),
                              QStringLiteral("Игрок %1").arg(install), moves);
    };

    // Four clients: two share the distinct installs between the servers, and
    // two send every duplicated install to both servers in the same order.
    std::vector<LoopbackConnection::Response> distinctAnswers(distinct);
    std::vector<LoopbackConnection::Response> duplicateAnswers[2] = {
        std::vector<LoopbackConnection::Response>(duplicated), std::vector<LoopbackConnection::Response>(duplicated)};
    std::vector<std::thread> clients;
    for (int half = 0; half < 2; ++half) {
        clients.emplace_back([&, half] {
            LoopbackConnection connection(servers_[half].Port());
            // Half 0 takes the even numbers and half 1 the odd ones, so no distinct install goes
            // to both servers.
            for (int i = half; i < distinct; i += 2)
                distinctAnswers[std::size_t(i)] = connection.Request("POST", target, body(i));
        });
        clients.emplace_back([&, half] {
            LoopbackConnection connection(servers_[half].Port());
            // Numbered from 120 to 179, clear of the distinct installs 0 to 119.
            for (int i = 0; i < duplicated; ++i)
                duplicateAnswers[half][std::size_t(i)] = connection.Request("POST", target, body(distinct + i));
        });
    }
    // The answers may be read only after this, and the checks wait until then so that they run on
    // the test's own thread.
    for (auto& client : clients)
        client.join();

    for (int i = 0; i < distinct; ++i)
        QCOMPARE(distinctAnswers[std::size_t(i)].status, 201);
    for (int i = 0; i < duplicated; ++i) {
        const auto& a = duplicateAnswers[0][std::size_t(i)];
        const auto& b = duplicateAnswers[1][std::size_t(i)];
        // Which server is first is left to chance, but exactly one must add the result (201) and
        // the other find it there (200). Two 201s would mean it was added twice.
        QVERIFY2((a.status == 201 && b.status == 200) || (a.status == 200 && b.status == 201),
                 qPrintable(QStringLiteral("install %1: %2 and %3").arg(i).arg(a.status).arg(b.status)));
        const QJsonObject first = QJsonDocument::fromJson(a.body).object();
        const QJsonObject second = QJsonDocument::fromJson(b.body).object();
        // The server that came second must answer with the same result as the first.
        QCOMPARE(first.value("moves"), second.value("moves"));
        QCOMPARE(first.value("timeMs"), second.value("timeMs"));
    }

    // A table may be a second old in one process's memory.
    QTest::qWait(1'500);
    const QByteArray table = "/api/v1/daily/" + day + "/4?limit=100";
    const auto fromA = LoopbackConnection(servers_[0].Port()).Request("GET", table);
    const auto fromB = LoopbackConnection(servers_[1].Port()).Request("GET", table);
    QCOMPARE(fromA.status, 200);
    // Compared byte for byte, so the order of the rows must agree too, not only their number.
    QCOMPARE(fromA.body, fromB.body);
    const QJsonObject answer = QJsonDocument::fromJson(fromA.body).object();
    // 120 + 60 = 180 solvers; duplicates counted twice would give 240. The count covers everybody,
    // while the rows stop at the limit of 100 asked for.
    QCOMPARE(answer.value("solvers").toInt(), distinct + duplicated);
    QCOMPARE(answer.value("rows").toArray().size(), 100);
}

QTEST_GUILESS_MAIN(TestHttpTwoServers)
#include "test_http_two_servers.moc"
