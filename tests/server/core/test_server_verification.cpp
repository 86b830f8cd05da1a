// The day's table's rules: a submission's body read, a solve proved on the
// day's own shuffle, and the times that look made by a machine.
#include "server/core/DailyVerification.h"
#include "server/core/Submission.h"
#include "tests/support/DailySolves.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

const QDate Day(2026, 12, 17);
const QString Install = QStringLiteral("0123456789abcdef0123456789ABCDEF");
const QString Secret = QStringLiteral("fedcba9876543210fedcba9876543210");

std::int64_t CellsOf(const QList<TimedMove>& moves)
{
    std::int64_t cells = 0;
    for (const TimedMove& timed : moves)
        cells += timed.move.cells;
    return cells;
}

QList<TimedMove> Without(QList<TimedMove> moves, qsizetype index)
{
    moves.removeAt(index);
    return moves;
}

// The solve with one more move and its taking back after it: solved again at
// the end, but also before.
QList<TimedMove> PlayedOn(QList<TimedMove> moves)
{
    const std::int64_t at = moves.back().atMs;
    const Move more{RowLeft, 0, 1};
    moves.append({at + 1000, more, MoveSource::Press});
    moves.append({at + 2000, Inverse(more), MoveSource::Press});
    return moves;
}

QList<TimedMove> WithMove(QList<TimedMove> moves, qsizetype index, Move move)
{
    moves[index].move = move;
    return moves;
}

QList<TimedMove> WithTime(QList<TimedMove> moves, qsizetype index, std::int64_t atMs)
{
    moves[index].atMs = atMs;
    return moves;
}

QList<TimedMove> AtGaps(const QList<std::int64_t>& gaps)
{
    QList<TimedMove> moves{{500, Move{}, MoveSource::Key}};
    for (const std::int64_t gap : gaps)
        moves.append({moves.back().atMs + gap, Move{}, MoveSource::Key});
    return moves;
}

QByteArray Body(const QJsonObject& fields)
{
    QJsonObject body{{QStringLiteral("install"), Install},
                     {QStringLiteral("secret"), Secret},
                     {QStringLiteral("name"), QStringLiteral("Пельмень")},
                     {QStringLiteral("moves"), MovesJson(DailySolveMoves(Day, 3))},
                     {QStringLiteral("version"), QStringLiteral("1.0")}};
    for (auto field = fields.begin(); field != fields.end(); ++field)
        body[field.key()] = field.value();
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QJsonObject Field(const char* key, const QJsonValue& value)
{
    return {{QLatin1StringView(key), value}};
}

QJsonArray OneMove(const QJsonObject& changes)
{
    QJsonObject move = MovesJson(DailySolveMoves(Day, 3)).first().toObject();
    for (auto change = changes.begin(); change != changes.end(); ++change)
        move[change.key()] = change.value();
    return {move};
}

} // namespace

class TestServerVerification : public QObject {
    Q_OBJECT

private slots:
    void verify_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<TimedMove>>("moves");
        QTest::addColumn<QDate>("today");
        // Words of the reason; empty when the solve is taken.
        QTest::addColumn<QString>("error");

        const QList<TimedMove> solve = DailySolveMoves(Day, 4);
        QTest::newRow("a solve on its day") << Day << 4 << solve << Day << QString();
        QTest::newRow("a solve the day after") << Day << 4 << solve << Day.addDays(1) << QString();
        QTest::newRow("the smallest size") << Day << 3 << DailySolveMoves(Day, 3) << Day << QString();
        QTest::newRow("the largest size") << Day << 9 << DailySolveMoves(Day, 9, 300) << Day << QString();
        QTest::newRow("not solved") << Day << 4 << Without(solve, solve.size() - 1) << Day
                                    << QStringLiteral("не собирают");
        QTest::newRow("a move after solved")
            << Day << 4 << PlayedOn(solve) << Day << QStringLiteral("ход %1 сделан после").arg(solve.size() + 1);
        QTest::newRow("times going back") << Day << 4 << WithTime(solve, 2, solve[1].atMs - 1) << Day
                                          << QStringLiteral("ход 3 сделан раньше предыдущего");
        QTest::newRow("another day's solve")
            << Day << 4 << DailySolveMoves(Day.addDays(-1), 4) << Day << QStringLiteral("не собирают");
        QTest::newRow("a closed day") << Day << 4 << solve << Day.addDays(2) << QStringLiteral("таблица дня закрыта");
        QTest::newRow("a future day") << Day << 4 << solve << Day.addDays(-1) << QStringLiteral("еще не вышла");
        QTest::newRow("size 2") << Day << 2 << solve << Day << QStringLiteral("доски 2×2");
        QTest::newRow("size 10") << Day << 10 << solve << Day << QStringLiteral("доски 10×10");
        QTest::newRow("a line off the board")
            << Day << 4 << WithMove(solve, 0, {ColumnUp, 4, 1}) << Day << QStringLiteral("ход 1 не подходит");
        QTest::newRow("a whole line's cells")
            << Day << 4 << WithMove(solve, 1, {RowRight, 0, 4}) << Day << QStringLiteral("ход 2 не подходит");
        QTest::newRow("no moves") << Day << 4 << QList<TimedMove>() << Day << QStringLiteral("нет ни одного хода");
    }

    void verify()
    {
        QFETCH(QDate, day);
        QFETCH(int, size);
        QFETCH(QList<TimedMove>, moves);
        QFETCH(QDate, today);
        QFETCH(QString, error);

        const SolveVerdict verdict = VerifyDailySolve(day, size, moves, today);
        if (!error.isEmpty()) {
            QVERIFY(!verdict.solve);
            QVERIFY2(verdict.error.contains(error), qPrintable(verdict.error));
            return;
        }
        QVERIFY2(verdict.solve, qPrintable(verdict.error));
        QCOMPARE(verdict.solve->moves, CellsOf(moves));
        QCOMPARE(verdict.solve->timeMs, moves.back().atMs - moves.front().atMs);
    }

    // The game's clock starts with the first move: the wait before it is not
    // the player's time.
    void timeFromTheFirstMove()
    {
        QList<TimedMove> moves = DailySolveMoves(Day, 5, 700);
        for (TimedMove& timed : moves)
            timed.atMs += 60'000;
        const SolveVerdict verdict = VerifyDailySolve(Day, 5, moves, Day);
        QVERIFY2(verdict.solve, qPrintable(verdict.error));
        QCOMPARE(verdict.solve->timeMs, (moves.size() - 1) * 700);
    }

    void submission_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Words of the reason; empty when the body is taken.
        QTest::addColumn<QString>("error");

        QTest::newRow("a submission") << Body({}) << QString();
        QTest::newRow("24 letters") << Body(Field("name", QString(24, QLatin1Char('a')))) << QString();
        QTest::newRow("24 letters outside the BMP")
            << Body(Field("name", QString::fromUcs4(QList<char32_t>(24, U'\U0001F95F').data(), 24))) << QString();
        QTest::newRow("too large") << QByteArray(MostSubmissionBytes + 1, ' ') << QStringLiteral("больше 64 КиБ");
        QTest::newRow("not JSON") << QByteArray("{\"install\":") << QStringLiteral("не является объектом");
        QTest::newRow("an array") << QByteArray("[]") << QStringLiteral("не является объектом");
        QTest::newRow("short install") << Body(Field("install", Install.left(31))) << QStringLiteral("«install»");
        QTest::newRow("install not hex") << Body(Field("install", QString(32, QLatin1Char('g'))))
                                         << QStringLiteral("«install»");
        QTest::newRow("install a number") << Body(Field("install", 12345)) << QStringLiteral("«install»");
        QTest::newRow("long secret") << Body(Field("secret", Secret + QLatin1Char('0'))) << QStringLiteral("«secret»");
        QTest::newRow("secret null") << Body(Field("secret", QJsonValue())) << QStringLiteral("«secret»");
        QTest::newRow("empty name") << Body(Field("name", QString())) << QStringLiteral("имя");
        QTest::newRow("spaces only") << Body(Field("name", QStringLiteral(" \t  "))) << QStringLiteral("имя");
        QTest::newRow("25 letters") << Body(Field("name", QString(25, QLatin1Char('a')))) << QStringLiteral("имя");
        QTest::newRow("a control character")
            << Body(Field("name", QStringLiteral("Пель\x07мень"))) << QStringLiteral("имя");
        QTest::newRow("a line break") << Body(Field("name", QStringLiteral("Пель\nмень"))) << QStringLiteral("имя");
        QTest::newRow("name a number") << Body(Field("name", 7)) << QStringLiteral("имя");
        QTest::newRow("long version") << Body(Field("version", QString(41, QLatin1Char('1'))))
                                      << QStringLiteral("«version»");
        QTest::newRow("version with a tab")
            << Body(Field("version", QStringLiteral("1.0\t"))) << QStringLiteral("«version»");
        QTest::newRow("moves not an array") << Body(Field("moves", QStringLiteral("up"))) << QStringLiteral("«moves»");
        QTest::newRow("an unknown kind") << Body(Field("moves", OneMove(Field("kind", QStringLiteral("sideways")))))
                                         << QStringLiteral("«moves»");
        QTest::newRow("a negative line") << Body(Field("moves", OneMove(Field("line", -1))))
                                         << QStringLiteral("«moves»");
        QTest::newRow("a line past any board")
            << Body(Field("moves", OneMove(Field("line", 15)))) << QStringLiteral("«moves»");
        QTest::newRow("a fraction of a cell")
            << Body(Field("moves", OneMove(Field("cells", 1.5)))) << QStringLiteral("«moves»");
        QTest::newRow("an unknown source")
            << Body(Field("moves", OneMove(Field("source", QStringLiteral("bot"))))) << QStringLiteral("«moves»");
        QTest::newRow("10,001 moves") << Body(Field("moves", QJsonArray::fromVariantList(QVariantList(10'001, 0))))
                                      << QStringLiteral("ходов больше 10000");
    }

    void submission()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);

        const SubmissionReading reading = ReadSubmission(body);
        if (!error.isEmpty()) {
            QVERIFY(!reading.submission);
            QVERIFY2(reading.error.contains(error), qPrintable(reading.error));
            return;
        }
        QVERIFY2(reading.submission, qPrintable(reading.error));
        const QJsonObject sent = QJsonDocument::fromJson(body).object();
        QCOMPARE(reading.submission->install, Install.toLower());
        QCOMPARE(reading.submission->secret, Secret);
        QCOMPARE(reading.submission->name, sent.value(QStringLiteral("name")).toString());
        QCOMPARE(reading.submission->moves, DailySolveMoves(Day, 3));
        QCOMPARE(reading.submission->version, QStringLiteral("1.0"));
    }

    // A name is kept as shown, in one normal form: the same name typed on two
    // systems is one name.
    void nameTrimmedAndComposed()
    {
        const QString decomposed = QStringLiteral("  Ёжик\u0301 ").normalized(QString::NormalizationForm_D);
        const SubmissionReading reading = ReadSubmission(Body(Field("name", decomposed)));
        QVERIFY2(reading.submission, qPrintable(reading.error));
        QCOMPARE(reading.submission->name, QStringLiteral("Ёжик\u0301").normalized(QString::NormalizationForm_C));
        QVERIFY(reading.submission->name.startsWith(QChar(u'Ё')));
    }

    void tableDay_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QDate>("day");

        QTest::newRow("a day") << QByteArray("2026-12-17") << Day;
        QTest::newRow("a leap day") << QByteArray("2028-02-29") << QDate(2028, 2, 29);
        QTest::newRow("no such day") << QByteArray("2026-02-29") << QDate();
        QTest::newRow("one digit") << QByteArray("2026-12-7") << QDate();
        QTest::newRow("a sign") << QByteArray("+026-12-17") << QDate();
        QTest::newRow("more after it") << QByteArray("2026-12-170") << QDate();
        QTest::newRow("a space") << QByteArray(" 2026-12-17") << QDate();
        QTest::newRow("empty") << QByteArray() << QDate();
    }

    void tableDay()
    {
        QFETCH(QByteArray, text);
        QFETCH(QDate, day);

        QCOMPARE(ReadTableDay(text).value_or(QDate()), day);
    }

    void plausibility_data()
    {
        QTest::addColumn<QList<TimedMove>>("moves");
        QTest::addColumn<int>("minGapMs");
        QTest::addColumn<int>("minMeanMs");
        // Words of the flag; empty when the times are a hand's.
        QTest::addColumn<QString>("flag");

        QTest::newRow("one move") << AtGaps({}) << 40 << 120 << QString();
        QTest::newRow("a steady hand") << AtGaps({200, 180, 250}) << 40 << 120 << QString();
        QTest::newRow("at both limits") << AtGaps({40, 200, 120}) << 40 << 120 << QString();
        QTest::newRow("one gap too short") << AtGaps({200, 39, 250}) << 40 << 120 << QStringLiteral("moves 2 and 3");
        QTest::newRow("moves at once") << AtGaps({0}) << 40 << 120 << QStringLiteral("0 ms apart");
        QTest::newRow("a mean too short") << AtGaps({100, 100, 157}) << 40 << 120 << QStringLiteral("mean of 119 ms");
        QTest::newRow("the keeper's own limits") << AtGaps({100, 100, 157}) << 10 << 100 << QString();
        QTest::newRow("a stricter keeper") << AtGaps({200, 200}) << 250 << 120 << QStringLiteral("under 250 ms");
    }

    void plausibility()
    {
        QFETCH(QList<TimedMove>, moves);
        QFETCH(int, minGapMs);
        QFETCH(int, minMeanMs);
        QFETCH(QString, flag);

        const std::optional<QString> reason = ImplausibleTimes(moves, {minGapMs, minMeanMs});
        QCOMPARE(reason.has_value(), !flag.isEmpty());
        if (reason)
            QVERIFY2(reason->contains(flag), qPrintable(*reason));
    }
};

QTEST_GUILESS_MAIN(TestServerVerification)
#include "test_server_verification.moc"
