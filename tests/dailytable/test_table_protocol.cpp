/*
 * Checks the functions that build requests to the table server, read its answers and compose the
 * line a player shares. Nothing goes over the network: answers are made by hand as a status and a
 * body, and results are compared field by field. Most tests are driven by data rows, where an
 * empty status means that no answer came. Reading is strict for tables, where one wrong field
 * rejects the whole answer, but lenient for accepted sends, where an unusable body only loses the
 * place. The translation is loaded first, since expected texts are compared in Russian.
 */
#include "dailytable/ShareLine.h"
#include "dailytable/TableProtocol.h"
#include "scores/journal/JournalTransfer.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTranslator>

// Lets these types be used as columns of test data. The nested Kind and the optionals have to be
// declared before the first addColumn or QFETCH that names them.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<std::int64_t>)
Q_DECLARE_METATYPE(TableSendAnswer::Kind)

namespace {

// The two halves differ, so a swap of install and secret would show in the body and in the
// addresses.
const InstallIdentity Identity{QStringLiteral("0123456789abcdef0123456789abcdef"),
                               QStringLiteral("fedcba9876543210fedcba9876543210")};

// Always has a status; the tests for a missing answer build theirs with an empty optional instead.
HttpAnswer Answer(int status, const QByteArray& body)
{
    return {status, body};
}

QByteArray Json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A row that the reader accepts when its numbers are positive; the hostile cases start from it and
// spoil one field.
QJsonObject Row(int place, const QString& name, int moves, int timeMs)
{
    return {{QStringLiteral("place"), place},
            {QStringLiteral("name"), name},
            {QStringLiteral("moves"), moves},
            {QStringLiteral("timeMs"), timeMs}};
}

// Its date and size match Day and the 4 that the tests ask for, so the reader's check against the
// request passes. The 230 solvers are independent of how many rows are listed.
QJsonObject Table(const QJsonArray& rows)
{
    return {{QStringLiteral("date"), QStringLiteral("2026-12-17")},
            {QStringLiteral("size"), 4},
            {QStringLiteral("solvers"), 230},
            {QStringLiteral("rows"), rows}};
}

const QDate Day(2026, 12, 17);

} // namespace

class TestTableProtocol : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other tests. If the translation fails to load, QVERIFY fails here and
    // Qt Test runs none of them.
    void initTestCase()
    {
        // The game's own language with its plural forms, as the game installs it.
        QVERIFY(translator_.load(QStringLiteral(":/i18n/pelmora_ru.qm")));
        QCoreApplication::installTranslator(&translator_);
    }

    // The three server bases differ on purpose: a bare host, one with a trailing slash that must
    // not be doubled, and one with a path of its own that must be kept. Month and day are padded
    // to two digits, as in 2027-01-02. In the last case "ab/../x?y=1#" keeps only a, b and 1, so
    // no separator can change the path or start a query.
    void addresses()
    {
        QCOMPARE(ResultsUrl(QStringLiteral("http://127.0.0.1:8080"), Day, 4),
                 QByteArray("http://127.0.0.1:8080/api/v1/daily/2026-12-17/4/results"));
        QCOMPARE(TableUrl(QStringLiteral("https://table.example.org/"), QDate(2027, 1, 2), 10, Identity.install),
                 QByteArray("https://table.example.org/api/v1/daily/2027-01-02/10?limit=10&around="
                            "0123456789abcdef0123456789abcdef"));
        QCOMPARE(PlayerUrl(QStringLiteral("https://example.org/pelmora"), Identity.install),
                 QByteArray("https://example.org/pelmora/api/v1/players/0123456789abcdef0123456789abcdef"));
        // Nothing but hex digits of an identity reaches an address.
        QCOMPARE(PlayerUrl(QStringLiteral("http://h"), QStringLiteral("ab/../x?y=1#")),
                 QByteArray("http://h/api/v1/players/ab1"));
    }

    void submissionBody()
    {
        const QList<TimedMove> moves{{1200, Move{RowLeft, 2, 1}, MoveSource::Press},
                                     {2500, Move{ColumnDown, 0, 3}, MoveSource::Drag}};
        const QJsonObject body
            = QJsonDocument::fromJson(SubmissionBody(Identity, QStringLiteral("Кромбель"), moves)).object();
        // QJsonObject returns its keys sorted, so the expected list is alphabetical. Comparing the
        // whole list also fails on a key too many.
        QCOMPARE(body.keys(),
                 (QStringList{QStringLiteral("install"), QStringLiteral("moves"), QStringLiteral("name"),
                              QStringLiteral("secret"), QStringLiteral("version")}));
        QCOMPARE(body[QStringLiteral("install")].toString(), Identity.install);
        QCOMPARE(body[QStringLiteral("secret")].toString(), Identity.secret);
        QCOMPARE(body[QStringLiteral("name")].toString(), QStringLiteral("Кромбель"));
        QCOMPARE(body[QStringLiteral("version")].toString(), QStringLiteral(PELMORA_VERSION));
        // The journal's export writes the moves of a game the same way.
        QCOMPARE(body[QStringLiteral("moves")].toArray(), MovesToJson(moves));
        // The comparison above only shows that the two writers agree; these lines pin the actual
        // spelling, such as RowLeft as "left" and Press as "press".
        const QJsonObject first = body[QStringLiteral("moves")].toArray().first().toObject();
        QCOMPARE(first[QStringLiteral("atMs")].toInt(), 1200);
        QCOMPARE(first[QStringLiteral("kind")].toString(), QStringLiteral("left"));
        QCOMPARE(first[QStringLiteral("source")].toString(), QStringLiteral("press"));
    }

    // Three outcomes are told apart. 200 and 201 are accepted; 400, 403, 404, 413 and 422 are
    // final refusals with a reason; 429, 500, 503, 302 and no answer at all count as not delivered
    // and carry no reason, which leaves the result free to be sent again.
    void sendAnswers_data()
    {
        QTest::addColumn<std::optional<int>>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<TableSendAnswer::Kind>("kind");
        QTest::addColumn<std::int64_t>("place");
        QTest::addColumn<std::int64_t>("solvers");
        QTest::addColumn<QString>("reason");
        using K = TableSendAnswer::Kind;
        const QByteArray entry = R"({"place": 5, "moves": 23, "timeMs": 102000, "solvers": 230})";
        QTest::newRow("201") << std::optional(201) << entry << K::Accepted << std::int64_t(5) << std::int64_t(230)
                             << QString();
        QTest::newRow("200 again") << std::optional(200) << entry << K::Accepted << std::int64_t(5) << std::int64_t(230)
                                   << QString();
        // The status alone decides that the result was accepted. Without a usable body, place and
        // solvers are both 0.
        QTest::newRow("201, no body") << std::optional(201) << QByteArray() << K::Accepted << std::int64_t(0)
                                      << std::int64_t(0) << QString();
        // Place 9 among 3 solvers is impossible, so both numbers are dropped, not just the place.
        QTest::newRow("201, place past the solvers")
            << std::optional(201) << QByteArray(R"({"place": 9, "solvers": 3})") << K::Accepted << std::int64_t(0)
            << std::int64_t(0) << QString();
        // Numbers sent as text are not converted, even when they would parse.
        QTest::newRow("201, texts for numbers") << std::optional(201) << QByteArray(R"({"place": "1", "solvers": "2"})")
                                                << K::Accepted << std::int64_t(0) << std::int64_t(0) << QString();
        QTest::newRow("422") << std::optional(422) << QByteArray(R"({"error": "the board is not solved"})")
                             << K::Refused << std::int64_t(0) << std::int64_t(0)
                             << QStringLiteral("the board is not solved");
        // The doubled backslashes leave JSON escapes in the body, which the parser turns into a
        // bell and a line feed. Both are removed from the reason while the ordinary space stays.
        QTest::newRow("403, control characters")
            << std::optional(403) << QByteArray("{\"error\": \"bad\\u0007 secret\\n\"}") << K::Refused
            << std::int64_t(0) << std::int64_t(0) << QStringLiteral("bad secret");
        // A body that is not JSON gives no reason, so a text with the status code takes its place
        // and the HTML is not shown.
        QTest::newRow("413, no error text")
            << std::optional(413) << QByteArray("<html>too large</html>") << K::Refused << std::int64_t(0)
            << std::int64_t(0) << QStringLiteral("сервер таблицы ответил кодом 413");
        QTest::newRow("422, error not text")
            << std::optional(422) << QByteArray(R"({"error": 17})") << K::Refused << std::int64_t(0) << std::int64_t(0)
            << QStringLiteral("сервер таблицы ответил кодом 422");
        // The letter takes two bytes in UTF-8 but one QChar, so this also shows that the limit
        // counts characters, not bytes.
        QTest::newRow("422, a long reason cut")
            << std::optional(422) << Json({{QStringLiteral("error"), QString(1000, u'я')}}) << K::Refused
            << std::int64_t(0) << std::int64_t(0) << QString(MostReasonLength, u'я');
        QTest::newRow("400") << std::optional(400) << QByteArray(R"({"error": "bad json"})") << K::Refused
                             << std::int64_t(0) << std::int64_t(0) << QStringLiteral("bad json");
        QTest::newRow("404") << std::optional(404) << QByteArray() << K::Refused << std::int64_t(0) << std::int64_t(0)
                             << QStringLiteral("сервер таблицы ответил кодом 404");
        // The one 4xx status here that is no refusal: the result may go later, and the error text
        // is ignored.
        QTest::newRow("429") << std::optional(429) << QByteArray(R"({"error": "slow down"})") << K::NotDelivered
                             << std::int64_t(0) << std::int64_t(0) << QString();
        QTest::newRow("500") << std::optional(500) << QByteArray() << K::NotDelivered << std::int64_t(0)
                             << std::int64_t(0) << QString();
        QTest::newRow("503") << std::optional(503) << QByteArray() << K::NotDelivered << std::int64_t(0)
                             << std::int64_t(0) << QString();
        // A redirect is neither acceptance nor refusal, so it is treated like a failed delivery.
        QTest::newRow("302") << std::optional(302) << QByteArray() << K::NotDelivered << std::int64_t(0)
                             << std::int64_t(0) << QString();
        QTest::newRow("no answer") << std::optional<int>() << QByteArray() << K::NotDelivered << std::int64_t(0)
                                   << std::int64_t(0) << QString();
    }

    void sendAnswers()
    {
        QFETCH(std::optional<int>, status);
        QFETCH(QByteArray, body);
        QFETCH(TableSendAnswer::Kind, kind);
        QFETCH(std::int64_t, place);
        QFETCH(std::int64_t, solvers);
        QFETCH(QString, reason);
        const TableSendAnswer answer = ReadSendAnswer({status, body});
        QCOMPARE(answer.kind, kind);
        QCOMPARE(answer.place, place);
        QCOMPARE(answer.solvers, solvers);
        QCOMPARE(answer.reason, reason);
    }

    void tableRead()
    {
        QJsonObject object
            = Table({Row(1, QStringLiteral("Кромбель"), 14, 51'000), Row(2, QStringLiteral("Ana"), 14, 60'000)});
        // Place 57 is not among the listed rows: the player's own row comes separately and must
        // not be added to them.
        object[QStringLiteral("you")] = Row(57, QStringLiteral("Я"), 30, 120'000);
        const std::optional<DayTable> table = ReadTableAnswer(Answer(200, Json(object)), Day, 4);
        QVERIFY(table);
        QCOMPARE(table->date, Day);
        QCOMPARE(table->size, 4);
        QCOMPARE(table->solvers, std::int64_t(230));
        QCOMPARE(table->rows.size(), 2);
        QCOMPARE(table->rows[0].place, std::int64_t(1));
        QCOMPARE(table->rows[0].name, QStringLiteral("Кромбель"));
        QCOMPARE(table->rows[0].moves, std::int64_t(14));
        QCOMPARE(table->rows[1].timeMs, std::int64_t(60'000));
        QVERIFY(table->you);
        QCOMPARE(table->you->place, std::int64_t(57));

        // An empty list and an absent "you" are both valid, so a day without results still gives a
        // table.
        const std::optional<DayTable> withoutYou = ReadTableAnswer(Answer(200, Json(Table({}))), Day, 4);
        QVERIFY(withoutYou);
        QVERIFY(withoutYou->rows.isEmpty());
        QVERIFY(!withoutYou->you);
    }

    void namesShownAsText()
    {
        // 43 characters, cut to MostNameLength. The "<b>" is kept as it came and counts towards
        // the length: the reader neither strips nor escapes markup, so whoever shows the name must
        // treat it as plain text.
        const QString longName = QStringLiteral("<b>") + QString(40, u'ж');
        // A null character, a right-to-left override and a tab, each of which could upset the
        // display of a row. QStringLiteral takes its length from the literal, so the text does not
        // end at the null.
        const QJsonObject object
            = Table({Row(1, longName, 14, 1), Row(2, QStringLiteral("a\u0000b\u202Ec\td"), 15, 1)});
        const std::optional<DayTable> table = ReadTableAnswer(Answer(200, Json(object)), Day, 4);
        QVERIFY(table);
        QCOMPARE(table->rows[0].name, longName.left(MostNameLength));
        QCOMPARE(table->rows[1].name, QStringLiteral("abcd"));
    }

    // Cleaning can leave nothing: a name that is empty or only blanks becomes "Игрок", so the
    // lower limit of one character holds too.
    void tableNames_data()
    {
        QTest::addColumn<QString>("playerName");
        QTest::addColumn<QString>("sent");
        QTest::newRow("as given") << QStringLiteral("Маша") << QStringLiteral("Маша");
        QTest::newRow("trimmed") << QStringLiteral("  Маша\t") << QStringLiteral("Маша");
        QTest::newRow("255 characters cut") << QString(255, u'ж') << QString(MostNameLength, u'ж');
        QTest::newRow("controls dropped") << QStringLiteral("Ma\u0001sha") << QStringLiteral("Masha");
        QTest::newRow("blanks only") << QStringLiteral("   ") << QStringLiteral("Игрок");
        QTest::newRow("empty") << QString() << QStringLiteral("Игрок");
    }

    // The server takes 1..24 characters without controls: anything else would be
    // refused for good, so the game never sends it.
    void tableNames()
    {
        QFETCH(QString, playerName);
        QFETCH(QString, sent);
        QCOMPARE(TableName(playerName), sent);
    }

    // Each row spoils one thing in an answer that is otherwise well formed, so a row that fails
    // points at the check concerned.
    void hostileTables_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        const QJsonArray rows{Row(1, QStringLiteral("a"), 1, 1)};
        // Replaces one key of the table itself, or leaves it out when the value is Undefined. That
        // is different from null, which stays in the object as a value.
        const auto with = [&rows](const QString& key, const QJsonValue& value) {
            QJsonObject object = Table(rows);
            if (value.isUndefined())
                object.remove(key);
            else
                object[key] = value;
            return Json(object);
        };
        // The same for one field of the table's only row.
        const auto row = [](const QString& key, const QJsonValue& value) {
            QJsonObject object = Row(1, QStringLiteral("a"), 1, 1);
            object[key] = value;
            return Json(Table({object}));
        };
        // The body is a good table, so only the status can be the cause of the rejection.
        QTest::newRow("not 200") << 500 << Json(Table(rows));
        QTest::newRow("not JSON") << 200 << QByteArray("<html>");
        QTest::newRow("an array") << 200 << QByteArray("[1, 2]");
        QTest::newRow("another day") << 200 << with(QStringLiteral("date"), QStringLiteral("2026-12-16"));
        QTest::newRow("no day") << 200 << with(QStringLiteral("date"), QJsonValue::Undefined);
        QTest::newRow("another size") << 200 << with(QStringLiteral("size"), 5);
        QTest::newRow("size as text") << 200 << with(QStringLiteral("size"), QStringLiteral("4"));
        QTest::newRow("solvers negative") << 200 << with(QStringLiteral("solvers"), -1);
        QTest::newRow("solvers fractional") << 200 << with(QStringLiteral("solvers"), 2.5);
        // A whole number as a double, yet far beyond the range of std::int64_t; converting it
        // without a range check would be undefined behaviour in C++.
        QTest::newRow("solvers huge") << 200 << with(QStringLiteral("solvers"), 1e300);
        QTest::newRow("rows an object") << 200 << with(QStringLiteral("rows"), QJsonObject());
        QTest::newRow("no rows") << 200 << with(QStringLiteral("rows"), QJsonValue::Undefined);
        QTest::newRow("row not an object") << 200 << Json(Table({7}));
        QTest::newRow("place zero") << 200 << row(QStringLiteral("place"), 0);
        QTest::newRow("moves as text") << 200 << row(QStringLiteral("moves"), QStringLiteral("14"));
        // A default QJsonValue is null: the key is present but holds no number.
        QTest::newRow("time null") << 200 << row(QStringLiteral("timeMs"), QJsonValue());
        QTest::newRow("name a number") << 200 << row(QStringLiteral("name"), 5);
        // A faulty "you" costs the whole table, although its rows are good.
        QTest::newRow("you wrong") << 200 << with(QStringLiteral("you"), QStringLiteral("me"));
        // Every row is valid by itself, with rising places, so only their number, one above
        // MostTableRows, is wrong.
        QJsonArray tooMany;
        for (int i = 1; i <= MostTableRows + 1; ++i)
            tooMany.append(Row(i, QStringLiteral("a"), i, i));
        QTest::newRow("101 rows") << 200 << Json(Table(tooMany));
        // A million rows: far past the largest answer kept.
        QByteArray million = R"({"date": "2026-12-17", "size": 4, "solvers": 1000000, "rows": [)";
        const QByteArray one = R"({"place": 1, "name": "a", "moves": 1, "timeMs": 1},)";
        // One row is 51 bytes, so the body grows to about 51 MB; reserving it at once avoids
        // repeated copying. The 2 is for the closing "]}".
        million.reserve(million.size() + one.size() * 1'000'000 + 2);
        for (int i = 0; i < 1'000'000; ++i)
            million += one;
        // Drops the comma after the last row. With it the body would be malformed JSON and could
        // be rejected for that and not for its size.
        million.chop(1);
        million += "]}";
        QTest::newRow("a million rows") << 200 << million;
        // The padding alone is MostAnswerBytes long, so with the table around it the body is past
        // the limit even though it has a single row.
        QTest::newRow("over 256 KiB") << 200 << with(QStringLiteral("padding"), QString(MostAnswerBytes, u'x'));
    }

    void hostileTables()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QVERIFY(!ReadTableAnswer(Answer(status, body), Day, 4));
    }

    // Both 200 and 204 count as deleted, with or without a body. A failure always has a reason to
    // show: the server's own text, the status code when there is none, or the lack of a connection
    // when the status is empty.
    void deleteAnswers_data()
    {
        QTest::addColumn<std::optional<int>>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("reason");
        QTest::newRow("204") << std::optional(204) << QByteArray() << true << QString();
        QTest::newRow("200") << std::optional(200) << QByteArray(R"({"deleted": 3})") << true << QString();
        QTest::newRow("403") << std::optional(403) << QByteArray(R"({"error": "wrong secret"})") << false
                             << QStringLiteral("wrong secret");
        QTest::newRow("500") << std::optional(500) << QByteArray() << false
                             << QStringLiteral("сервер таблицы ответил кодом 500");
        QTest::newRow("no answer") << std::optional<int>() << QByteArray() << false
                                   << QStringLiteral("Нет связи с сервером таблицы");
    }

    void deleteAnswers()
    {
        QFETCH(std::optional<int>, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, deleted);
        QFETCH(QString, reason);
        const DeleteAnswer answer = ReadDeleteAnswer({status, body});
        QCOMPARE(answer.deleted, deleted);
        QCOMPARE(answer.reason, reason);
    }

    // The move counts cover the Russian plural forms: 1 and 21 take "ход", 2, 23 and 104 take
    // "хода", while 5, 11 and 112 take "ходов", since numbers ending in 11 to 14 break the rule of
    // the last digit. Parts with no value are left out together with their separator.
    void shareLine_data()
    {
        QTest::addColumn<int>("moves");
        QTest::addColumn<std::int64_t>("timeMs");
        QTest::addColumn<std::optional<int>>("fewest");
        QTest::addColumn<std::optional<std::int64_t>>("place");
        QTest::addColumn<QString>("line");
        const QString start = QStringLiteral("Пельмора · Задача дня 17.12.2026 · 4×4 · ");
        // Typed empty optionals, because a value streamed into a data row must have exactly its
        // column's type, which std::nullopt does not.
        const std::optional<int> none;
        const std::optional<std::int64_t> noPlace;
        // Times are cut to whole seconds, not rounded: 102,900 ms is 102 s, shown as 1:42. In the
        // same way the 999 ms below gives 0:00.
        QTest::newRow("23, all known") << 23 << std::int64_t(102'900) << std::optional(14)
                                       << std::optional<std::int64_t>(5)
                                       << start + QStringLiteral("23 хода · 1:42 · можно было за 14 · место 5 из 230");
        QTest::newRow("1") << 1 << std::int64_t(999) << none << noPlace << start + QStringLiteral("1 ход · 0:00");
        QTest::newRow("2") << 2 << std::int64_t(7'000) << none << noPlace << start + QStringLiteral("2 хода · 0:07");
        QTest::newRow("5") << 5 << std::int64_t(60'000) << none << noPlace << start + QStringLiteral("5 ходов · 1:00");
        QTest::newRow("11") << 11 << std::int64_t(1'000) << std::optional(11) << noPlace
                            << start + QStringLiteral("11 ходов · 0:01 · можно было за 11");
        // From one hour on the time gains a third part: 3,600,000 ms is 1:00:00, not 60:00.
        QTest::newRow("21") << 21 << std::int64_t(3'600'000) << none << std::optional<std::int64_t>(1)
                            << start + QStringLiteral("21 ход · 1:00:00 · место 1 из 230");
        QTest::newRow("104") << 104 << std::int64_t(0) << none << noPlace << start + QStringLiteral("104 хода · 0:00");
        QTest::newRow("112") << 112 << std::int64_t(0) << none << noPlace << start + QStringLiteral("112 ходов · 0:00");
    }

    void shareLine()
    {
        QFETCH(int, moves);
        QFETCH(std::int64_t, timeMs);
        QFETCH(std::optional<int>, fewest);
        QFETCH(std::optional<std::int64_t>, place);
        QFETCH(QString, line);
        SharedSolve solve{Day, 4, moves, timeMs, fewest, place, std::nullopt};
        // Place and solvers are set together, since the line names both; 230 is the total in the
        // expected texts.
        if (place)
            solve.solvers = 230;
        QCOMPARE(ShareLine(solve), line);
    }

private:
    // A member, because installTranslator does not take ownership: the translator has to live as
    // long as the tests that use its texts.
    QTranslator translator_;
};

QTEST_GUILESS_MAIN(TestTableProtocol)
#include "test_table_protocol.moc"
