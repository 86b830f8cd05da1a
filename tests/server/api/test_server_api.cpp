// The day's table's API over a store on SQLite: each route's statuses and
// bodies, from a table of requests.
#include "server/api/ServerApi.h"
#include "server/store/ResultStore.h"
#include "tests/support/DailySolves.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QDate Day(2026, 12, 17);
// The server's clock in these tests. It makes Day today, so the day before is still open, two days
// back is closed and the next day isn't out yet.
const std::int64_t NoonMs = QDateTime(Day, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
// The player already on the table when each request comes.
const QString First = TestHexId(1);
const QString FirstSecret = TestHexId(1, 0x5ec);
// Second has no result when a request comes, so a valid solve from it is new and answers 201,
// where First repeating itself gets 200.
const QString Second = TestHexId(2);
const QString SecondSecret = TestHexId(2, 0x5ec);

QByteArray DayPath(QDate day, int size)
{
    return "/api/v1/daily/" + day.toString(Qt::ISODate).toLatin1() + '/' + QByteArray::number(size);
}

QByteArray ResultsPath(QDate day, int size)
{
    return DayPath(day, size) + "/results";
}

QByteArray Solve(const QString& install, const QString& secret, QDate day = Day, int size = 4, int gapMs = 900)
{
    // The day and size here shape only the moves; the path carries its own. A row can therefore
    // send a solution to a table it doesn't fit. A smaller gapMs means a faster solve with the
    // same moves.
    return SubmissionBody(install, secret, QStringLiteral("Игрок"), DailySolveMoves(day, size, gapMs));
}

std::int64_t MovesOf(QDate day, int size)
{
    // One move can shift several cells, and the table counts cells, so this may exceed the number
    // of timed moves.
    std::int64_t cells = 0;
    for (const TimedMove& timed : DailySolveMoves(day, size))
        cells += timed.move.cells;
    return cells;
}

ApiRequest Request(const QByteArray& method, const QByteArray& path, const QByteArray& body = {},
                   const QByteArray& authorization = {})
{
    // The handler takes path and query apart. value(1) gives an empty array when there is no
    // question mark, where indexing would fail.
    const QList<QByteArray> parts = path.split('?');
    return {method, parts.first(), parts.value(1), authorization, body, "127.0.0.1"};
}

QJsonObject Object(const char* json)
{
    // Malformed text gives an empty object, which expects nothing of the answer, so the literals
    // passed in must be valid JSON.
    return QJsonDocument::fromJson(json).object();
}

} // namespace

// Each request runs against a fresh database that already holds one solve by First. The API is
// called directly through Handle(), with no network and a fixed clock.
class TestServerApi : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    // Raised in every init(), so each test and each data row gets its own database file within the
    // one folder.
    int files_ = 0;
    // Kept as a member because databaseFailing() opens the same file a second time.
    QString url_;
    std::unique_ptr<ResultStore> store_;
    // Built on *store_, so it is declared after it and is destroyed first.
    std::unique_ptr<ServerApi> api_;

private slots:
    void init()
    {
        // The numbered folder isn't made here; that is left to ResultStore::Open().
        url_ = QStringLiteral("sqlite:%1/%2/results.sqlite").arg(folder_.path()).arg(++files_);
        QString error;
        store_ = ResultStore::Open(url_, &error);
        QVERIFY2(store_, qPrintable(error));
        api_ = std::make_unique<ServerApi>(*store_, ServerSettings(), [] { return NoonMs; });
        // The starting state the rows count on: First on today's 4 × 4 table with 900 ms between
        // moves. If this fails, the test itself isn't run.
        QCOMPARE(api_->Handle(Request("POST", ResultsPath(Day, 4), Solve(First, FirstSecret))).status, 201);
    }

    void cleanup()
    {
        // The API goes before the store it works on.
        api_.reset();
        store_.reset();
    }

    // Qt Test calls this once to collect the rows, then runs init(), route() and cleanup() for
    // each. A row that deletes or adds a result therefore can't affect the next one, and api_ must
    // not be used here.
    void route_data()
    {
        QTest::addColumn<ApiRequest>("request");
        QTest::addColumn<int>("status");
        // Each of its fields must be in the answer as it is; "error" only among its words.
        QTest::addColumn<QJsonObject>("expected");

        // What First's solve from init() is worth. The time runs from the first move to the last,
        // so n moves have n - 1 gaps: 11 moves would give 10 × 900 = 9000 ms.
        const QJsonObject firstEntry{{"place", 1},
                                     {"moves", qint64(MovesOf(Day, 4))},
                                     {"timeMs", (DailySolveMoves(Day, 4, 900).size() - 1) * 900},
                                     {"solvers", 1}};
        // Both players make the same moves, so time decides: gaps of 400 ms beat 900 ms, and
        // Second takes place 1 of 2.
        QTest::newRow("a solve") << Request("POST", ResultsPath(Day, 4), Solve(Second, SecondSecret, Day, 4, 400))
                                 << 201
                                 << QJsonObject{{"place", 1},
                                                {"moves", qint64(MovesOf(Day, 4))},
                                                {"timeMs", (DailySolveMoves(Day, 4).size() - 1) * 400},
                                                {"solvers", 2}};
        // Yesterday still accepts solves. First isn't on that day's table, so there is one solver.
        QTest::newRow("a solve of yesterday")
            << Request("POST", ResultsPath(Day.addDays(-1), 5), Solve(Second, SecondSecret, Day.addDays(-1), 5)) << 201
            << QJsonObject{{"place", 1}, {"solvers", 1}};
        // The first result stands: this solve is faster, at 200 ms a move, but the answer repeats
        // the stored entry with 200 instead of 201.
        QTest::newRow("the same install again")
            << Request("POST", ResultsPath(Day, 4), Solve(First, FirstSecret, Day, 4, 200)) << 200 << firstEntry;
        // First has no result at size 5, so the secret belongs to the install and not to one
        // table.
        QTest::newRow("a wrong secret") << Request("POST", ResultsPath(Day, 5), Solve(First, SecondSecret, Day, 5))
                                        << 403 << Object(R"({"error": "секрет"})");
        // The moves solve the 4 × 4 board but are sent to the 5 × 5 table, so the server has to
        // play them out on its own board.
        QTest::newRow("not solved") << Request("POST", ResultsPath(Day, 5), Solve(Second, SecondSecret, Day, 4)) << 422
                                    << Object(R"({"error": "не собирают"})");
        QTest::newRow("a closed day") << Request("POST", ResultsPath(Day.addDays(-2), 4),
                                                 Solve(Second, SecondSecret, Day.addDays(-2), 4))
                                      << 422 << Object(R"({"error": "таблица дня закрыта"})");
        QTest::newRow("a future day") << Request("POST", ResultsPath(Day.addDays(1), 4),
                                                 Solve(Second, SecondSecret, Day.addDays(1), 4))
                                      << 422 << Object(R"({"error": "еще не вышла"})");
        // The moves are those of a 3 × 3 board, while the error must name the size in the path.
        QTest::newRow("size 2") << Request("POST", ResultsPath(Day, 2), Solve(Second, SecondSecret, Day, 3)) << 422
                                << Object(R"({"error": "доски 2×2"})");
        QTest::newRow("size 10") << Request("POST", ResultsPath(Day, 10), Solve(Second, SecondSecret, Day, 3)) << 422
                                 << Object(R"({"error": "доски 10×10"})");
        QTest::newRow("not JSON") << Request("POST", ResultsPath(Day, 4), "{\"install\"") << 422
                                  << Object(R"({"error": "JSON"})");
        // A name of nothing but spaces counts as no name.
        QTest::newRow("a bad name") << Request(
            "POST", ResultsPath(Day, 4),
            SubmissionBody(Second, SecondSecret, QStringLiteral("   "), DailySolveMoves(Day, 4)))
                                    << 422 << Object(R"({"error": "имя"})");
        // At 20 ms a move the solve is accepted but not ranked. The place must be present and
        // null, since a missing field reads as undefined and wouldn't match. First remains the one
        // solver.
        QTest::newRow("a machine's solve")
            << Request("POST", ResultsPath(Day, 4), Solve(Second, SecondSecret, Day, 4, 20)) << 201
            << QJsonObject{{"place", QJsonValue()}, {"solvers", 1}};

        // The rows are compared whole, so an extra field in a row, such as an install id, would
        // fail this test.
        QTest::newRow("the table") << Request("GET", DayPath(Day, 4)) << 200
                                   << QJsonObject{{"date", "2026-12-17"},
                                                  {"size", 4},
                                                  {"solvers", 1},
                                                  {"rows",
                                                   QJsonArray{QJsonObject{{"place", 1},
                                                                          {"name", "Игрок"},
                                                                          {"moves", firstEntry["moves"]},
                                                                          {"timeMs", firstEntry["timeMs"]}}}}};
        // The id is sent in capitals and must still find First, whose id was stored from the other
        // spelling.
        QTest::newRow("the table around a player")
            << Request("GET", DayPath(Day, 4) + "?limit=1&around=" + First.toUpper().toLatin1()) << 200
            << QJsonObject{{"you",
                            QJsonObject{{"place", 1},
                                        {"name", "Игрок"},
                                        {"moves", firstEntry["moves"]},
                                        {"timeMs", firstEntry["timeMs"]}}}};
        // A day long closed to solves can still be read. Second isn't on it, so the answer must
        // have no "you", which route() checks at its end.
        QTest::newRow("an empty table") << Request(
            "GET", DayPath(Day.addDays(-30), 9) + "?limit=100&around=" + Second.toLatin1())
                                        << 200 << QJsonObject{{"solvers", 0}, {"rows", QJsonArray()}};
        // The limit runs from 1 to 100: the rows above use both ends, and 0 and 101 fall just
        // outside.
        QTest::newRow("limit 0") << Request("GET", DayPath(Day, 4) + "?limit=0") << 400
                                 << Object(R"({"error": "«limit»"})");
        QTest::newRow("limit 101") << Request("GET", DayPath(Day, 4) + "?limit=101") << 400
                                   << Object(R"({"error": "«limit»"})");
        // 1e2 is 100 to a floating-point parser, but the limit must be written as a plain whole
        // number.
        QTest::newRow("limit not a number")
            << Request("GET", DayPath(Day, 4) + "?limit=1e2") << 400 << Object(R"({"error": "«limit»"})");
        QTest::newRow("around not an install")
            << Request("GET", DayPath(Day, 4) + "?around=me") << 400 << Object(R"({"error": "«around»"})");
        // A size that is out of range makes the path unknown when reading, hence 404, while a sent
        // solve gets 422 with an explanation.
        QTest::newRow("a table of size 2") << Request("GET", DayPath(Day, 2)) << 404 << QJsonObject();
        QTest::newRow("a day that is not") << Request("GET", "/api/v1/daily/2026-02-30/4") << 404 << QJsonObject();
        QTest::newRow("another version") << Request("GET", "/api/v2/daily/2026-12-17/4") << 404 << QJsonObject();
        QTest::newRow("the root") << Request("GET", "/") << 404 << QJsonObject();
        QTest::newRow("more after results") << Request("POST", ResultsPath(Day, 4) + "/x") << 404 << QJsonObject();
        // These paths exist, so a wrong method gives 405 and not 404. The empty object leaves the
        // status and a non-empty error to be checked.
        QTest::newRow("PUT a table") << Request("PUT", DayPath(Day, 4)) << 405 << QJsonObject();
        QTest::newRow("GET results") << Request("GET", ResultsPath(Day, 4)) << 405 << QJsonObject();
        QTest::newRow("POST health") << Request("POST", "/healthz") << 405 << QJsonObject();
        QTest::newRow("GET a player") << Request("GET", "/api/v1/players/" + First.toLatin1()) << 405 << QJsonObject();

        // One result is removed, the one init() stored.
        QTest::newRow("delete") << Request("DELETE", "/api/v1/players/" + First.toLatin1(), {},
                                           "Bearer " + FirstSecret.toLatin1())
                                << 200 << QJsonObject{{"removed", 1}};
        // The scheme in lower case, two spaces after it, and both hex strings in capitals must all
        // be accepted.
        QTest::newRow("delete, another spelling") << Request("DELETE", "/api/v1/players/" + First.toUpper().toLatin1(),
                                                             {}, "bearer  " + FirstSecret.toUpper().toLatin1())
                                                  << 200 << QJsonObject{{"removed", 1}};
        QTest::newRow("delete with a wrong secret")
            << Request("DELETE", "/api/v1/players/" + First.toLatin1(), {}, "Bearer " + SecondSecret.toLatin1()) << 403
            << Object(R"({"error": "секрет"})");
        // A missing secret and a foreign scheme get the same 403 as a wrong secret.
        QTest::newRow("delete without a secret")
            << Request("DELETE", "/api/v1/players/" + First.toLatin1()) << 403 << QJsonObject();
        QTest::newRow("delete of another scheme")
            << Request("DELETE", "/api/v1/players/" + First.toLatin1(), {}, "Basic " + FirstSecret.toLatin1()) << 403
            << QJsonObject();
        // The path is judged before the secret: "me" is no install id, so the answer is 404.
        QTest::newRow("delete of no install")
            << Request("DELETE", "/api/v1/players/me", {}, "Bearer " + FirstSecret.toLatin1()) << 404 << QJsonObject();
        QTest::newRow("health") << Request("GET", "/healthz") << 200 << QJsonObject{{"status", "ok"}};
    }

    void route()
    {
        QFETCH(ApiRequest, request);
        QFETCH(int, status);
        QFETCH(QJsonObject, expected);

        const ApiResponse response = api_->Handle(request);
        QCOMPARE(response.status, status);
        QJsonParseError error;
        const QJsonObject answer = QJsonDocument::fromJson(response.body, &error).object();
        // Errors must be JSON too, including those for unknown paths and wrong methods.
        QCOMPARE(error.error, QJsonParseError::NoError);
        if (status >= 400)
            QVERIFY(!answer.value("error").toString().isEmpty());
        // Fields the row doesn't name are ignored, so a row can check just what matters to it.
        // Error texts need only contain the given words.
        for (auto field = expected.begin(); field != expected.end(); ++field) {
            if (field.key() == "error")
                QVERIFY2(answer.value("error").toString().contains(field.value().toString()),
                         response.body.constData());
            else
                QVERIFY2(answer.value(field.key()) == field.value(), response.body.constData());
        }
        // The exception to ignoring extra fields: "you" may appear only where a row expects it.
        QCOMPARE(answer.contains("you"), expected.contains("you"));
    }

    // Off the public table, a machine's result keeps its flag for the keeper,
    // never shown.
    void flaggedKeptOffTheTable()
    {
        const ApiResponse sent
            = api_->Handle(Request("POST", ResultsPath(Day, 4), Solve(Second, SecondSecret, Day, 4, 10)));
        QCOMPARE(sent.status, 201);
        // Asking around the flagged player itself is the likeliest way for its result to show.
        const ApiResponse table = api_->Handle(Request("GET", DayPath(Day, 4) + "?around=" + Second.toLatin1()));
        QCOMPARE(table.status, 200);
        // The raw body is searched, so the reason can't slip through in any field.
        QVERIFY(!table.body.contains("ms apart"));
        const QJsonObject answer = QJsonDocument::fromJson(table.body).object();
        QCOMPARE(answer.value("rows").toArray().size(), 1);
        QVERIFY(!answer.contains("you"));
        // The keeper's view does hold the result, with the reason for the flag and the server's
        // own time of receipt.
        const std::optional<QList<StoredResult>> flagged = store_->Flagged(Day);
        QCOMPARE(flagged->size(), 1);
        QVERIFY(flagged->first().flag.contains("ms apart"));
        QCOMPARE(flagged->first().receivedMs, NoonMs);
    }

    // A failing database: 503, never a 2xx.
    void databaseFailing()
    {
        {
            QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "outside");
            // Drops the seven characters of "sqlite:" and leaves the file's path.
            database.setDatabaseName(url_.mid(7));
            QVERIFY(database.open());
            QSqlQuery query(database);
            // With the table renamed the connection still works but the store's queries fail, so
            // the errors come from within a request and not from opening the database.
            QVERIFY(query.exec("ALTER TABLE results RENAME TO results_away"));
        }
        // Qt wants no QSqlDatabase or QSqlQuery of a connection alive when it is removed, hence
        // the inner block above.
        QSqlDatabase::removeDatabase("outside");
        QCOMPARE(api_->Handle(Request("POST", ResultsPath(Day, 4), Solve(Second, SecondSecret))).status, 503);
        // Nobody has solved size 5, so a failure passed off as an empty table would answer 200
        // here.
        QCOMPARE(api_->Handle(Request("GET", DayPath(Day, 5))).status, 503);
        // The secret is right, so a failed lookup must not be reported as 403, nor as a successful
        // removal of nothing.
        QCOMPARE(api_->Handle(Request("DELETE", "/api/v1/players/" + First.toLatin1(), {},
                                      "Bearer " + FirstSecret.toLatin1()))
                     .status,
                 503);
    }
};

// Handle() is called directly, so a plain QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestServerApi)
#include "test_server_api.moc"
