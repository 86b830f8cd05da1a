/*
 * Checks how solved puzzles of the day are queued for sending to the day's table, how the answer
 * is recorded, and which queued sends are still reported as pending. The first tests drive Journal
 * directly: a game is added, its id is queued, then an answer replaces the pending state. The last
 * ones go through JournalWriter, whose calls are followed by WaitUntilWritten before the signals
 * are looked at. The tests share one temporary directory, emptied before each of them, so each
 * starts without a journal file.
 */
#include "board/shuffle/DailyPuzzle.h"
#include "scores/journal/Journal.h"
#include "scores/journal/JournalWriter.h"
#include "tests/scores/RecordedGames.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDate Day(2026, 12, 17);

JournalGame DailySolve(std::int64_t startMs)
{
    // The seed is taken from the same day and size as the tag below, so the board really is the
    // 4×4 puzzle of that day.
    JournalGame game = SeededRecordedGame(4, DailySeed(Day, 4), startMs);
    game.puzzleDay = Day;
    return game;
}

// Runs one SQL statement on the journal file past the Journal class, to bring it into a state the
// class itself would not be asked to write.
void RunOn(const QString& path, const QString& statement)
{
    {
        // The inner block destroys the query and the database handle before the connection is
        // removed by name; Qt warns of a connection still in use otherwise. Removing it also lets
        // the next call take the same name.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
        database.setDatabaseName(path);
        QVERIFY(database.open());
        QSqlQuery query(database);
        QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("direct"));
}

} // namespace

class TestJournalTableSends : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString Path() const { return dir_.filePath(QStringLiteral("journal.sqlite")); }

private slots:
    // Qt Test calls this before each test function and each data row.
    void init()
    {
        // This deletes the directory itself too, so it has to be made again before SQLite can
        // create a file in it.
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
    }

    void queuedAnsweredAndKept()
    {
        std::unique_ptr<Journal> journal = Journal::Open(Path()).journal;
        const JournalGame game = DailySolve(1000);
        const std::int64_t id = journal->AddGame(game);
        QVERIFY(!journal->TableSendOf(id));
        QVERIFY(journal->QueueTableSend(id, QStringLiteral("Кромбель"), 5000));
        // A fresh send has its name and the time it was queued, 5000; the three fields between
        // them stay empty until an answer comes.
        QCOMPARE(journal->TableSendOf(id),
                 (TableSend{id, TableSendState::Pending, QStringLiteral("Кромбель"), {}, {}, {}, 5000}));
        // The pending list joins the send with its game: day, size and moves come from the game's
        // row.
        QCOMPARE(journal->PendingTableSends(),
                 (QList<PendingTableSend>{{id, QStringLiteral("Кромбель"), Day, 4, game.moves}}));

        // Queued again, it keeps its first name and state.
        QVERIFY(journal->QueueTableSend(id, QStringLiteral("Другой"), 6000));
        QCOMPARE(journal->TableSendOf(id)->name, QStringLiteral("Кромбель"));

        // An answer takes the place of the whole send, its time included: 5000 becomes 7000.
        const TableSend sent{id, TableSendState::Sent, QStringLiteral("Кромбель"), {}, 5, 230, 7000};
        QVERIFY(journal->RecordTableSend(sent));
        QCOMPARE(journal->TableSendOf(id), sent);
        QVERIFY(journal->PendingTableSends().isEmpty());
        // Queuing an answered game again succeeds but changes nothing: the send stays Sent, with
        // time 7000 and not 8000, and does not become pending again.
        QVERIFY(journal->QueueTableSend(id, QStringLiteral("Кромбель"), 8000));
        QCOMPARE(journal->TableSendOf(id), sent);

        // A later answer overwrites an earlier one, even Sent by Refused.
        const TableSend refused{id,  TableSendState::Refused, QStringLiteral("Кромбель"), QStringLiteral("нет"), {}, {},
                                9000};
        QVERIFY(journal->RecordTableSend(refused));
        // A second connection reads the answer while the first is still open, which shows that it
        // has reached the file.
        QCOMPARE(Journal::Connect(Path())->TableSendOf(id), refused);
    }

    void noSendOfAGameNotThere()
    {
        // The new journal has no games, so id 99 belongs to none, and both calls report failure by
        // returning false.
        std::unique_ptr<Journal> journal = Journal::Open(Path()).journal;
        QVERIFY(!journal->QueueTableSend(99, QStringLiteral("a"), 1));
        QVERIFY(!journal->RecordTableSend({99, TableSendState::Sent, {}, {}, {}, {}, 1}));
    }

    // Each row spoils one value that a pending send depends on. All but the last change the game;
    // the last changes the send itself.
    void pendingOfNoPuzzleLeftOut_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("no day") << "UPDATE games SET puzzle_day = NULL";
        QTest::newRow("a day that is none") << "UPDATE games SET puzzle_day = '2026-13-45'";
        QTest::newRow("not solved") << "UPDATE games SET outcome = 2";
        QTest::newRow("damaged moves") << "UPDATE games SET moves = x'0185'";
        QTest::newRow("no moves") << "UPDATE games SET moves = x''";
        QTest::newRow("unknown state") << "UPDATE table_sends SET state = 7";
    }

    void pendingOfNoPuzzleLeftOut()
    {
        QFETCH(QString, damage);
        {
            std::unique_ptr<Journal> journal = Journal::Open(Path()).journal;
            // The journal is closed at the end of this block, before the file is changed from
            // outside and opened anew.
            QVERIFY(journal->QueueTableSend(journal->AddGame(DailySolve(1000)), QStringLiteral("a"), 1));
        }
        RunOn(Path(), damage);
        // The damaged send is left out of the list, while opening and reading the journal still
        // work.
        QVERIFY(Journal::Open(Path()).journal->PendingTableSends().isEmpty());
    }

    void journalOfPreviousVersionGainsTheSends()
    {
        {
            std::unique_ptr<Journal> journal = Journal::Open(Path()).journal;
            QVERIFY(journal->AddGame(DailySolve(1000)) > 0);
        }
        // As the game wrote it before it sent anything to the day's table.
        RunOn(Path(), QStringLiteral("DROP TABLE table_sends"));
        // SQLite keeps this number in the file for the application's own use. Dropping the table
        // alone would leave a file that still claims the newer layout.
        RunOn(Path(), QStringLiteral("PRAGMA user_version=2"));
        std::unique_ptr<Journal> journal = Journal::Open(Path()).journal;
        // The game has to survive the upgrade, and its id, not kept above, is read back from here.
        const QList<JournalGame> games = journal->AllGames();
        QCOMPARE(games.size(), 1);
        QVERIFY(journal->QueueTableSend(games[0].id, QStringLiteral("a"), 1));
        QCOMPARE(journal->PendingTableSends().size(), 1);
    }

    void writerQueuesTheGameEndedLast()
    {
        const JournalGame game = DailySolve(1000);
        JournalGame notDaily = SolvedRecordedGame(3, 4, 7, 90'000);
        JournalWriter writer(Path(), dir_.filePath(QStringLiteral("stats.ini")));
        QSignalSpy queued(&writer, &JournalWriter::TableSendQueued);
        QSignalSpy pending(&writer, &JournalWriter::PendingTableSendsRead);
        writer.GameStarted(AtStart(game));
        writer.GameEnded(game);
        // No id is passed: the writer itself has to know which game ended last, so this call must
        // follow GameEnded.
        writer.QueueTableSend(QStringLiteral("Кромбель"));
        writer.WaitUntilWritten();
        QCOMPARE(queued.size(), 1);
        const auto send = queued[0][0].value<PendingTableSend>();
        QVERIFY(send.gameId > 0);
        QCOMPARE(send.name, QStringLiteral("Кромбель"));
        QCOMPARE(send.day, Day);
        QCOMPARE(send.size, 4);
        QCOMPARE(send.moves, game.moves);

        // Only a solved puzzle of the day goes.
        writer.GameStarted(AtStart(notDaily));
        writer.GameEnded(notDaily);
        writer.QueueTableSend(QStringLiteral("Кромбель"));
        writer.ReadPendingTableSends();
        writer.WaitUntilWritten();
        QCOMPARE(queued.size(), 1);
        QCOMPARE(pending.size(), 1);
        // The second game adds nothing to the list, and the first is still waiting because no
        // answer has been recorded for it.
        QCOMPARE(pending[0][0].value<QList<PendingTableSend>>(), QList<PendingTableSend>{send});

        // Once the answer is in, the next reading still emits its signal, now with an empty list.
        writer.RecordTableSend({send.gameId, TableSendState::Sent, {}, {}, 3, 9, 1});
        writer.ReadPendingTableSends();
        writer.WaitUntilWritten();
        QCOMPARE(pending.size(), 2);
        QVERIFY(pending[1][0].value<QList<PendingTableSend>>().isEmpty());
    }

    void answerOfASendNotKeptTellsNothing()
    {
        JournalWriter writer(Path(), dir_.filePath(QStringLiteral("stats.ini")));
        QSignalSpy told(&writer, &JournalWriter::Told);
        // The answer is for a game the journal does not have. It is dropped without a message, and
        // no row is made for it.
        writer.RecordTableSend({42, TableSendState::Sent, {}, {}, 1, 1, 1});
        writer.WaitUntilWritten();
        QCOMPARE(told.size(), 0);
        QVERIFY(!Journal::Connect(Path())->TableSendOf(42));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestJournalTableSends)
#include "test_journal_table_sends.moc"
