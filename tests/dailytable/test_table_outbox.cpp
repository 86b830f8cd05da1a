/*
 * Drives the outbox end to end against a real journal file in a temporary directory, a scripted
 * local HTTP server and a day the test picks. A test scripts the server's replies, plays and sends
 * one daily puzzle in a first run, and may then start a second run on the same journal to see what
 * goes out again. Runs share nothing but that file, so whatever the second one sends must have
 * been stored by the first. Results are read back by opening the journal afresh.
 */
#include "board/shuffle/DailyPuzzle.h"
#include "dailytable/TableClient.h"
#include "dailytable/TableOutbox.h"
#include "scores/journal/Journal.h"
#include "scores/journal/JournalWriter.h"
#include "tests/scores/RecordedGames.h"
#include "tests/support/ScriptedHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(TableSendState)

namespace {

// An upper limit only: the waits end as soon as the answer arrives, so the full time is spent just
// when none comes.
constexpr int AnswerWaitMs = 30000;

const QDate Day(2026, 12, 17);

const QByteArray Entry = R"({"place": 5, "moves": 23, "timeMs": 102000, "solvers": 230})";

// The board comes from the seed of `day` at size 4, the same size that appears in the request's
// path.
JournalGame DailySolve(QDate day, std::int64_t startMs)
{
    JournalGame game = SeededRecordedGame(4, DailySeed(day, 4), startMs);
    game.puzzleDay = day;
    return game;
}

} // namespace

// One run of the game: its journal writer, its table client and the outbox
// between them, on a day the test chooses.
class Run {
public:
    Run(const QString& journal, const QString& server, QDate today)
        : writer(journal, journal + QStringLiteral(".stats.ini")), client(server),
          outbox(writer, client, [today] { return today; }), answered(&outbox, &TableOutbox::Answered)
    {
    }

    // The declaration order matters: the outbox is built from the writer and the client, and the
    // spy from the outbox. Destruction runs the other way, so nothing outlives what it was built
    // on.
    JournalWriter writer;
    TableClient client;
    TableOutbox outbox;
    QSignalSpy answered;
};

class TestTableOutbox : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScriptedHttpServer> server_;

    QString Path() const { return dir_.filePath(QStringLiteral("journal.sqlite")); }

    std::optional<TableSend> Kept(std::int64_t gameId) { return Journal::Open(Path()).journal->TableSendOf(gameId); }

    // Plays and sends a solved puzzle of `day` in a run on `today`; the
    // journal's row of the game.
    std::int64_t PlayAndSend(QDate day, QDate today)
    {
        // Local to this call, so the run is gone before the caller opens the journal or starts the
        // next run.
        Run run(Path(), server_->Url(), today);
        // Must listen before the game ends and is sent, or the signal carrying the journal's row
        // id would be missed.
        QSignalSpy queued(&run.writer, &JournalWriter::TableSendQueued);
        // Start times differ by the games already stored: 0 for the first, 1000 for the second.
        const JournalGame game = DailySolve(day, 1'000 * Journal::Open(Path()).journal->AllGames().size());
        run.writer.GameStarted(AtStart(game));
        run.writer.GameEnded(game);
        run.outbox.Send(QStringLiteral("Кромбель"));
        // The wait runs the event loop that the network needs. On a timeout the 0 returned fails
        // the caller's check that the id is positive.
        if (!QTest::qWaitFor([&] { return !run.answered.isEmpty(); }, AnswerWaitMs))
            return 0;
        // The answer must be in the file before another opening of the journal reads it.
        run.writer.WaitUntilWritten();
        return queued.value(0).value(0).value<PendingTableSend>().gameId;
    }

    // A start of the game on `today`: the pending sends go again; how many
    // answers came back.
    qsizetype StartAndResend(QDate today, qsizetype expected)
    {
        // The same journal with new objects stands for a restart of the game.
        Run run(Path(), server_->Url(), today);
        run.outbox.SendPending();
        // The caller compares how many came: a wait that ran out is its failure.
        static_cast<void>(
            QTest::qWaitFor([&] { return run.answered.size() >= expected; }, expected == 0 ? 0 : AnswerWaitMs));
        run.writer.WaitUntilWritten();
        return run.answered.size();
    }

private slots:
    void init()
    {
        // Removes the directory itself too, hence the mkpath after it. This runs before each data
        // row as well, so no row sees another's games or requests.
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
        server_ = std::make_unique<ScriptedHttpServer>();
    }

    void cleanup() { server_.reset(); }

    // The table of 17 December is open on the 17th and 18th, and closed on the 16th and from the
    // 19th.
    void tableOpen_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("open");
        QTest::newRow("the day") << Day << true;
        QTest::newRow("the next day") << Day.addDays(1) << true;
        QTest::newRow("two days on") << Day.addDays(2) << false;
        QTest::newRow("the day before") << Day.addDays(-1) << false;
    }

    void tableOpen()
    {
        QFETCH(QDate, today);
        QFETCH(bool, open);
        QCOMPARE(TableOpen(Day, today), open);
    }

    void sentAndKept()
    {
        server_->Script({{201, Entry}});
        const std::int64_t id = PlayAndSend(Day, Day);
        QVERIFY(id > 0);
        const QList<ReceivedRequest> requests = server_->Requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].target, QByteArray("/api/v1/daily/2026-12-17/4/results"));
        QCOMPARE(QJsonDocument::fromJson(requests[0].body).object()[QStringLiteral("name")].toString(),
                 QStringLiteral("Кромбель"));
        const std::optional<TableSend> kept = Kept(id);
        QVERIFY(kept);
        QCOMPARE(kept->state, TableSendState::Sent);
        QCOMPARE(kept->place, std::int64_t(5));
        QCOMPARE(kept->solvers, std::int64_t(230));
        // Nothing is pending: the next start sends nothing.
        QCOMPARE(StartAndResend(Day, 0), 0);
        QCOMPARE(server_->Requests().size(), 1);
    }

    // Offline, the result waits in the journal and goes at the next start
    // while its table is open.
    void notDeliveredIsSentAtTheNextStart_data()
    {
        QTest::addColumn<QDate>("nextStart");
        QTest::newRow("the same day") << Day;
        QTest::newRow("the next day") << Day.addDays(1);
    }

    void notDeliveredIsSentAtTheNextStart()
    {
        QFETCH(QDate, nextStart);
        // The first send meets the 503 and stays pending; the resend gets the 200.
        server_->Script({{503, {}}, {200, Entry}});
        const std::int64_t id = PlayAndSend(Day, Day);
        QVERIFY(id > 0);
        QCOMPARE(Kept(id)->state, TableSendState::Pending);
        QCOMPARE(StartAndResend(nextStart, 1), 1);
        QCOMPARE(server_->Requests().size(), 2);
        // The second run is never given the player's name, so an equal body shows that the resend
        // works from what was stored.
        QCOMPARE(server_->Requests()[1].body, server_->Requests()[0].body);
        QCOMPARE(Kept(id)->state, TableSendState::Sent);
        QCOMPARE(Kept(id)->place, std::int64_t(5));
    }

    void refusedIsNeverSentAgain()
    {
        server_->Script({{422, R"({"error": "a move after the board was solved"})"}});
        const std::int64_t id = PlayAndSend(Day, Day);
        QVERIFY(id > 0);
        const std::optional<TableSend> kept = Kept(id);
        QCOMPARE(kept->state, TableSendState::Refused);
        QCOMPARE(kept->reason, QStringLiteral("a move after the board was solved"));
        QCOMPARE(StartAndResend(Day, 0), 0);
        QCOMPARE(server_->Requests().size(), 1);
    }

    // A result whose table closed while it waited is refused as closed, and
    // one of a day still to come (a clock set wrong) waits.
    void closedDay_data()
    {
        QTest::addColumn<QDate>("nextStart");
        QTest::addColumn<TableSendState>("state");
        QTest::newRow("two days on") << Day.addDays(2) << TableSendState::Refused;
        QTest::newRow("a year on") << Day.addYears(1) << TableSendState::Refused;
        QTest::newRow("the day before") << Day.addDays(-1) << TableSendState::Pending;
    }

    void closedDay()
    {
        QFETCH(QDate, nextStart);
        QFETCH(TableSendState, state);
        server_->Script({{503, {}}});
        const std::int64_t id = PlayAndSend(Day, Day);
        QVERIFY(id > 0);
        // The outbox settles these cases from the date alone: no answer is counted and the server
        // still has only the first request.
        QCOMPARE(StartAndResend(nextStart, 0), 0);
        QCOMPARE(server_->Requests().size(), 1);
        const std::optional<TableSend> kept = Kept(id);
        QCOMPARE(kept->state, state);
        if (state == TableSendState::Refused)
            QCOMPARE(kept->reason, TableOutbox::ClosedReason());
    }
};

// A QCoreApplication is enough here: the tests need an event loop but no display.
QTEST_GUILESS_MAIN(TestTableOutbox)
#include "test_table_outbox.moc"
