/*
 * Runs TableClient against a scripted HTTP server on the local machine and checks both ends of
 * each exchange. A test scripts the server's answer, attaches a QSignalSpy, starts a request and
 * waits for the signal that reports the outcome; some then inspect the request the server
 * recorded. Answers arrive through the event loop, so nothing can be checked right after a call.
 * The later tests cover a server that is gone, one that stays silent, and a client destroyed while
 * its requests are open.
 */
#include "dailytable/IdentityFile.h"
#include "dailytable/TableClient.h"
#include "platform/Modules.h"
#include "tests/support/ScriptedHttpServer.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Both types are used as cells of the data tables below, which store their values by metatype.
Q_DECLARE_METATYPE(ScriptedAnswer)
Q_DECLARE_METATYPE(TableSendAnswer::Kind)

namespace {

// Generous for a loopback answer on a busy machine; a wait ends as soon as the
// answer is there.
constexpr int AnswerWaitMs = 30000;

// Has to stay the same day as the date text in TableBody() and in the expected targets, because a
// table for another day is reported as unavailable.
const QDate Day(2026, 12, 17);

// One move by key and one by drag. The tests check only that two moves arrive, not how they are
// written.
const QList<TimedMove> Moves{{800, Move{RowRight, 1, 1}, MoveSource::Key},
                             {1900, Move{ColumnUp, 3, 2}, MoveSource::Drag}};

// Builds a table with a single row and a separate entry for the asking player. That player's
// place, 3, is not among the rows, so it can only be read from the separate entry.
QByteArray TableBody()
{
    const QJsonObject row{{QStringLiteral("place"), 1},
                          {QStringLiteral("name"), QStringLiteral("Кромбель")},
                          {QStringLiteral("moves"), 14},
                          {QStringLiteral("timeMs"), 51000}};
    QJsonObject you = row;
    you[QStringLiteral("place")] = 3;
    return QJsonDocument(QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-12-17")},
                                     {QStringLiteral("size"), 4},
                                     {QStringLiteral("solvers"), 3},
                                     {QStringLiteral("rows"), QJsonArray{row}},
                                     {QStringLiteral("you"), you}})
        .toJson();
}

} // namespace

class TestTableClient : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init() before and cleanup() after each test, and for each data row too, so
    // scripted answers and recorded requests do not carry over.
    void init()
    {
        server_ = std::make_unique<ScriptedHttpServer>();
        client_ = std::make_unique<TableClient>(server_->Url());
    }

    void cleanup()
    {
        // The client goes first, so that requests still open are dropped while the server they
        // talk to exists.
        client_.reset();
        server_.reset();
    }

    void sendsAResult()
    {
        // The answer is scripted before the request is sent, so it is ready when the request
        // arrives.
        server_->Script({{201, R"({"place": 2, "moves": 23, "timeMs": 102000, "solvers": 7})"}});
        QSignalSpy sent(client_.get(), &TableClient::Sent);
        client_->Send(42, Day, 4, QStringLiteral("Кромбель"), Moves);
        QVERIFY(sent.wait(AnswerWaitMs));
        QCOMPARE(sent.size(), 1);
        // The first argument is the number handed to Send(), so a caller with several results can
        // tell which one was answered.
        QCOMPARE(sent[0][0].value<std::int64_t>(), std::int64_t(42));
        const auto answer = sent[0][1].value<TableSendAnswer>();
        QCOMPARE(answer.kind, TableSendAnswer::Kind::Accepted);
        QCOMPARE(answer.place, std::int64_t(2));
        QCOMPARE(answer.solvers, std::int64_t(7));

        const QList<ReceivedRequest> requests = server_->Requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("POST"));
        QCOMPARE(requests[0].target, QByteArray("/api/v1/daily/2026-12-17/4/results"));
        QCOMPARE(requests[0].Header("Content-Type"), QByteArray("application/json"));
        // With Expect the client would ask for an interim reply before sending the body; the
        // request has to go out without it.
        QVERIFY(requests[0].Header("Expect").isEmpty());
        const QJsonObject body = QJsonDocument::fromJson(requests[0].body).object();
        // Read from the file after the request, which shows that the identity sent is the one kept
        // on disk and not a passing one.
        const std::optional<InstallIdentity> identity = KeptIdentity(IdentityFilePath());
        QVERIFY(identity);
        QCOMPARE(body[QStringLiteral("install")].toString(), identity->install);
        QCOMPARE(body[QStringLiteral("secret")].toString(), identity->secret);
        QCOMPARE(body[QStringLiteral("name")].toString(), QStringLiteral("Кромбель"));
        QCOMPARE(body[QStringLiteral("moves")].toArray().size(), 2);
    }

    void sendAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<TableSendAnswer::Kind>("kind");
        QTest::addColumn<QString>("reason");
        // A refusal is an answer about the result itself and passes on the server's error text.
        // The 503 below says nothing about the result, so it counts as not delivered and has no
        // reason.
        QTest::newRow("422") << 422 << QByteArray(R"({"error": "the board is not solved"})")
                             << TableSendAnswer::Kind::Refused << QStringLiteral("the board is not solved");
        QTest::newRow("503") << 503 << QByteArray() << TableSendAnswer::Kind::NotDelivered << QString();
        // 300 * 1024 is 307,200 bytes against a limit of 262,144. Even with status 201 such an
        // answer does not count as accepted.
        QTest::newRow("an answer over 256 KiB")
            << 201 << QByteArray(300 * 1024, ' ') << TableSendAnswer::Kind::NotDelivered << QString();
    }

    void sendAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(TableSendAnswer::Kind, kind);
        QFETCH(QString, reason);
        server_->Script({{status, body}});
        QSignalSpy sent(client_.get(), &TableClient::Sent);
        client_->Send(1, Day, 4, QStringLiteral("a"), Moves);
        QVERIFY(sent.wait(AnswerWaitMs));
        const auto answer = sent[0][1].value<TableSendAnswer>();
        QCOMPARE(answer.kind, kind);
        QCOMPARE(answer.reason, reason);
    }

    void readsATable()
    {
        server_->Script({{200, TableBody()}});
        QSignalSpy read(client_.get(), &TableClient::TableRead);
        client_->ReadTable(Day, 4);
        QVERIFY(read.wait(AnswerWaitMs));
        const auto table = read[0][0].value<DayTable>();
        QCOMPARE(table.solvers, std::int64_t(3));
        QCOMPARE(table.rows.size(), 1);
        QCOMPARE(table.rows[0].name, QStringLiteral("Кромбель"));
        QVERIFY(table.you);
        QCOMPARE(table.you->place, std::int64_t(3));
        // When nothing arrived, value(0) yields an empty request, so the checks below fail with a
        // message instead of an out-of-range index.
        const ReceivedRequest request = server_->Requests().value(0);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.target,
                 "/api/v1/daily/2026-12-17/4?limit=10&around=" + KeptIdentity(IdentityFilePath())->install.toLatin1());
    }

    void tableUnavailable_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        // A server error, valid JSON of the wrong shape, and a well-formed table for a day that
        // was not asked for all have to end in the same signal.
        QTest::newRow("500") << ScriptedAnswer{500, {}, false};
        QTest::newRow("not a table") << ScriptedAnswer{200, "[]", false};
        QTest::newRow("another day's table")
            << ScriptedAnswer{200, TableBody().replace("2026-12-17", "2026-12-16"), false};
    }

    void tableUnavailable()
    {
        QFETCH(ScriptedAnswer, answer);
        server_->Script({answer});
        QSignalSpy read(client_.get(), &TableClient::TableRead);
        QSignalSpy unavailable(client_.get(), &TableClient::TableUnavailable);
        client_->ReadTable(Day, 4);
        QVERIFY(unavailable.wait(AnswerWaitMs));
        // The signal repeats the day and size asked for, so a receiver can tell which request
        // failed.
        QCOMPARE(unavailable[0][0].toDate(), Day);
        QCOMPARE(unavailable[0][1].toInt(), 4);
        QCOMPARE(read.size(), 0);
    }

    void deletesMine_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("reason");
        // A 204 has no body, so success comes with an empty reason; a refusal hands on the text of
        // the error field.
        QTest::newRow("deleted") << 204 << QByteArray() << true << QString();
        QTest::newRow("wrong secret") << 403 << QByteArray(R"({"error": "wrong secret"})") << false
                                      << QStringLiteral("wrong secret");
    }

    void deletesMine()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, deleted);
        QFETCH(QString, reason);
        server_->Script({{status, body}});
        QSignalSpy gone(client_.get(), &TableClient::MineDeleted);
        client_->DeleteMine();
        QVERIFY(gone.wait(AnswerWaitMs));
        QCOMPARE(gone[0][0].toBool(), deleted);
        QCOMPARE(gone[0][1].toString(), reason);
        const ReceivedRequest request = server_->Requests().value(0);
        const InstallIdentity identity = *KeptIdentity(IdentityFilePath());
        QCOMPARE(request.method, QByteArray("DELETE"));
        QCOMPARE(request.target, "/api/v1/players/" + identity.install.toLatin1());
        // The secret is sent in the header, while the target names only the install id.
        QCOMPARE(request.Header("Authorization"), "Bearer " + identity.secret.toLatin1());
    }

    void noServer()
    {
        // A port nothing listens on any more.
        const QString url = server_->Url();
        // The address is copied beforehand because the object that knows it is gone after this
        // line.
        server_.reset();
        TableClient client(url);
        QSignalSpy sent(&client, &TableClient::Sent);
        QSignalSpy unavailable(&client, &TableClient::TableUnavailable);
        QSignalSpy gone(&client, &TableClient::MineDeleted);
        client.Send(5, Day, 4, QStringLiteral("a"), Moves);
        client.ReadTable(Day, 4);
        client.DeleteMine();
        // The three requests may finish in any order, so one condition waits for all of them, and
        // each has to report its failure exactly once.
        QTRY_VERIFY_WITH_TIMEOUT(sent.size() == 1 && unavailable.size() == 1 && gone.size() == 1, AnswerWaitMs);
        QCOMPARE(sent[0][1].value<TableSendAnswer>().kind, TableSendAnswer::Kind::NotDelivered);
        QCOMPARE(gone[0][1].toString(), QStringLiteral("Нет связи с сервером таблицы"));
    }

    // A server that takes the request and never answers holds a request no
    // longer than the client's limit.
    void silentServer()
    {
        server_->SetDefault(ScriptedAnswer::Silent());
        // Lowered before the requests start, so that the test does not have to sit out the normal
        // limits.
        client_->SetTimeLimits(5000, 300);
        QSignalSpy sent(client_.get(), &TableClient::Sent);
        QSignalSpy unavailable(client_.get(), &TableClient::TableUnavailable);
        client_->Send(5, Day, 4, QStringLiteral("a"), Moves);
        client_->ReadTable(Day, 4);
        QTRY_VERIFY_WITH_TIMEOUT(sent.size() == 1 && unavailable.size() == 1, AnswerWaitMs);
        QCOMPARE(sent[0][1].value<TableSendAnswer>().kind, TableSendAnswer::Kind::NotDelivered);
        // Both requests did reach the server, so the failures above come from waiting and not from
        // a connection that was never made.
        QCOMPARE(server_->Requests().size(), 2);
    }

    // Gone with requests in flight: its destruction waits for none of them,
    // and nothing is heard of them after.
    void destroyedMidRequest()
    {
        server_->SetDefault(ScriptedAnswer::Silent());
        bool heard = false;
        connect(client_.get(), &TableClient::Sent, this, [&heard] { heard = true; });
        connect(client_.get(), &TableClient::TableUnavailable, this, [&heard] { heard = true; });
        client_->Send(5, Day, 4, QStringLiteral("a"), Moves);
        client_->ReadTable(Day, 4);
        // The client is destroyed only once the server holds both requests; any earlier, they
        // might not have been in flight yet.
        QTRY_COMPARE_WITH_TIMEOUT(server_->Requests().size(), 2, AnswerWaitMs);
        QElapsedTimer destruction;
        destruction.start();
        client_.reset();
        // Far below the 20 seconds the requests could otherwise wait.
        QVERIFY(destruction.elapsed() < 5000);
        // The requests stop: the server sees their connections closed.
        QTRY_COMPARE_WITH_TIMEOUT(server_->OpenConnections(), 0, AnswerWaitMs);
        // Delivers whatever is still queued before the flag is read; otherwise a late signal would
        // go unnoticed.
        QCoreApplication::processEvents();
        QVERIFY(!heard);
    }

private:
    // Members are destroyed in reverse order of declaration, so the client goes before the server
    // here as well, as in cleanup().
    std::unique_ptr<ScriptedHttpServer> server_;
    std::unique_ptr<TableClient> client_;
};

// The client needs an event loop but no window system, so a core application is enough and the
// test runs without a display.
QTEST_GUILESS_MAIN(TestTableClient)
#include "test_table_client.moc"
