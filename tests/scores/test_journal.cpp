#include "platform/AppError.h"
#include "scores/journal/Journal.h"
#include "scores/journal/StatsMoveIn.h"
#include "scores/stats/StatsFile.h"
#include "tests/scores/RecordedGames.h"
#include "tests/support/TestFiles.h"
#include "tests/util/RefusedWrites.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <limits>
#include <set>

namespace {

JournalGame WithId(JournalGame game, std::int64_t id)
{
    game.id = id;
    return game;
}

// The games one process of the two-process test adds: `count` games whose
// starts are `first`, `first` + 1, ...
constexpr int GamesPerProcess = 40;

JournalGame ChildGame(std::int64_t first, int index)
{
    return SolvedRecordedGame(4, 6, unsigned(first + index), first + index);
}

int AddGamesAsChild(const QString& path, std::int64_t first)
{
    try {
        std::unique_ptr<Journal> journal = Journal::Open(path).journal;
        for (int index = 0; index < GamesPerProcess; ++index) {
            const JournalGame game = ChildGame(first, index);
            const std::int64_t id = journal->AddGame(AtStart(game));
            if (id == 0 || !journal->FinishGame(id, game))
                return 2;
        }
    } catch (const AppError& error) {
        qWarning("%s", error.what());
        return 1;
    }
    return 0;
}

// A statement on the file through a connection of the test's own.
void RunOn(const QString& path, const QString& statement)
{
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test"));
        database.setDatabaseName(path);
        QVERIFY(database.open());
        QSqlQuery query(database);
        QVERIFY2(query.exec(statement), qPrintable(statement));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test"));
}

} // namespace

class TestJournal : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString Path() const { return dir_.filePath(QStringLiteral("journal.sqlite")); }
    QString StatsPath() const { return dir_.filePath(QStringLiteral("stats.ini")); }

    // A journal holding three solved games, closed again; its bytes.
    QByteArray JournalBytes()
    {
        {
            std::unique_ptr<Journal> journal = Journal::Open(Path()).journal;
            for (unsigned seed = 1; seed <= 3; ++seed)
                journal->AddGames({SolvedRecordedGame(5, 20, seed, seed * 1000)});
        }
        return ReadFile(Path());
    }

private slots:
    void init()
    {
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
    }

    void gameIsKeptFromStartToEnd()
    {
        const JournalGame game = SolvedRecordedGame(4, 10, 7, 1'765'000'000'000);
        std::unique_ptr<Journal> journal = Journal::Open(Path()).journal;
        const std::int64_t id = journal->AddGame(AtStart(game));
        QVERIFY(id > 0);

        JournalGame half = game;
        half.moves.resize(game.moves.size() / 2);
        half.movesCounted = 3;
        half.timeMs = 4000;
        half.endMs.reset();
        half.outcome = GameOutcome::Open;
        QVERIFY(journal->SaveMoves(id, half));
        // Another connection, as a crash would leave it for the next start.
        QCOMPARE(Journal::Open(Path()).journal->Game(id), WithId(half, id));
        QVERIFY(!journal->LastEndedGame());

        QVERIFY(journal->FinishGame(id, game));
        QCOMPARE(journal->Game(id), WithId(game, id));
        QCOMPARE(journal->LastEndedGame(), WithId(game, id));
        QCOMPARE(journal->AllGames(), QList<JournalGame>{WithId(game, id)});
        QVERIFY(!journal->Game(id + 1));
    }

    void secondConnectionReadsWhatTheFirstWrote()
    {
        QVERIFY_THROWS_EXCEPTION(AppError, Journal::Connect(Path()));
        QVERIFY(!QFileInfo::exists(Path()));
        std::unique_ptr<Journal> journal = Journal::Open(Path()).journal;
        const JournalGame game = SolvedRecordedGame(5, 9, 3, 77);
        const std::int64_t id = journal->AddGame(game);
        QCOMPARE(Journal::Connect(Path())->Game(id), WithId(game, id));
        RunOn(Path(), QStringLiteral("PRAGMA user_version=1"));
        QVERIFY_THROWS_EXCEPTION(AppError, Journal::Connect(Path()));
    }

    void listsStatisticsAndBests()
    {
        std::unique_ptr<Journal> journal = Journal::Open(Path()).journal;
        auto played = [](unsigned seed, std::int64_t startMs, std::int64_t timeMs) {
            JournalGame game = SolvedRecordedGame(seed == 5 ? 4 : 3, int(seed) * 3, seed, startMs);
            game.timeMs = timeMs;
            game.endMs = startMs + timeMs;
            return game;
        };
        const JournalGame slow = played(4, 1000, 90'500);
        const JournalGame quick = played(1, 100'000, 20'000);
        JournalGame helped = played(2, 200'000, 1000);
        helped.hint = true;
        JournalGame stopped = AtStart(played(3, 300'000, 0));
        stopped.outcome = GameOutcome::Stopped;
        stopped.endMs = 300'100;
        const JournalGame larger = played(5, 3000, 5000);
        QCOMPARE(journal->AddGames({slow, quick, helped, stopped, larger})->added, 5);

        const QList<JournalGame> threes = journal->GameList(3);
        QList<std::int64_t> starts;
        for (const JournalGame& game : threes) {
            starts.append(game.startMs);
            QVERIFY(game.moves.isEmpty() && game.startBoard.isEmpty());
        }
        QCOMPARE(starts, (QList<std::int64_t>{300'000, 200'000, 100'000, 1000}));
        QCOMPARE(journal->GameList().size(), 5);

        const StatsRecords records = journal->Statistics();
        QCOMPARE(records.size(), size_t(2));
        const SizeRecord& three = records.at(3);
        QCOMPARE(three.started, 4);
        QCOMPARE(three.games.size(), 3);
        QCOMPARE(three.games[0].moves, slow.movesCounted);
        QCOMPARE(three.games[0].seconds, 90);
        QCOMPARE(three.games[0].solvedAt, QDateTime::fromMSecsSinceEpoch(*slow.endMs, Qt::UTC));
        QCOMPARE(three.games[2].hint, true);
        QCOMPARE(records.at(4).started, 1);

        const std::int64_t quickId = threes[2].id;
        const Journal::Bests all = journal->BestsOf(3, 0);
        QCOMPARE(all.moves, std::min(slow.movesCounted, quick.movesCounted));
        QCOMPARE(all.timeMs, quick.timeMs);
        const Journal::Bests others = journal->BestsOf(3, quickId);
        QCOMPARE(others.moves, slow.movesCounted);
        QCOMPARE(others.timeMs, slow.timeMs);
        QVERIFY(!journal->BestsOf(7, 0).moves);
    }

    void damagedJournalIsSetAside_data()
    {
        QTest::addColumn<int>("damage");
        QTest::newRow("not a database") << 0;
        QTest::newRow("header overwritten") << 1;
        QTest::newRow("table pages overwritten") << 2;
    }

    void damagedJournalIsSetAside()
    {
        QFETCH(int, damage);
        QByteArray bytes = "these are not the games you are looking for\n";
        if (damage > 0) {
            bytes = JournalBytes();
            QVERIFY(bytes.size() > 8192);
            if (damage == 1)
                bytes.replace(0, 16, QByteArray(16, 'x'));
            else
                bytes.replace(4096, bytes.size() - 4096, QByteArray(bytes.size() - 4096, '\x5a'));
        }
        for (const QString& bad : {Path() + ".bad", Path() + ".bad.2"}) {
            WriteFile(Path(), bytes);
            Journal::Opening opening = Journal::Open(Path());
            QCOMPARE(opening.movedAsideTo, bad);
            QCOMPARE(ReadFile(bad), bytes);
            QVERIFY(opening.journal->AllGames().isEmpty());
            QVERIFY(opening.journal->AddGame(SolvedRecordedGame(3, 3, 1, 1)) > 0);
            QCOMPARE(opening.journal->AllGames().size(), 1);
        }
        QVERIFY(Journal::Open(Path()).movedAsideTo.isEmpty());
    }

    void emptyFileBecomesJournal()
    {
        WriteFile(Path(), {});
        Journal::Opening opening = Journal::Open(Path());
        QVERIFY(opening.movedAsideTo.isEmpty());
        QVERIFY(opening.journal->AddGame(SolvedRecordedGame(3, 3, 1, 1)) > 0);
    }

    void journalOfUnknownVersionIsSetAside_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("next version") << 4;
        QTest::newRow("far newer") << 99;
        QTest::newRow("negative") << -1;
        QTest::newRow("most negative") << std::numeric_limits<int>::min();
    }

    void journalOfUnknownVersionIsSetAside()
    {
        QFETCH(int, version);
        JournalBytes();
        RunOn(Path(), QStringLiteral("PRAGMA user_version=%1").arg(version));
        const QByteArray bytes = ReadFile(Path());
        Journal::Opening opening = Journal::Open(Path());
        QCOMPARE(opening.movedAsideTo, Path() + ".bad");
        QVERIFY(opening.unknownVersion);
        QCOMPARE(ReadFile(Path() + ".bad"), bytes);
        QVERIFY(opening.journal->AllGames().isEmpty());
        QVERIFY(opening.journal->AddGame(SolvedRecordedGame(3, 3, 1, 1)) > 0);
        opening.journal.reset();

        const Journal::Opening again = Journal::Open(Path());
        QVERIFY(again.movedAsideTo.isEmpty());
        QVERIFY(!again.unknownVersion);
        QCOMPARE(again.journal->AllGames().size(), 1);
        // Left as it was: the game that wrote it still finds its games there.
        RunOn(Path() + ".bad", QStringLiteral("PRAGMA user_version=2"));
        QCOMPARE(Journal::Open(Path() + ".bad").journal->AllGames().size(), 3);
    }

    void damagedRowIsSkippedAndCounted_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("moves of two bytes") << "moves = x'0185'";
        QTest::newRow("board of 4000 cells") << "start_board = zeroblob(4000)";
        QTest::newRow("board of a smaller size") << "start_board = x'000102030405070608'";
        QTest::newRow("board with a tile twice") << "start_board = substr(start_board, 1, length(start_board) - 1)"
                                                    " || substr(start_board, 1, 1)";
        QTest::newRow("unknown outcome") << "outcome = 9";
        QTest::newRow("size of no board") << "size = 0";
        QTest::newRow("negative seed") << "shuffle_seed = -5";
        QTest::newRow("puzzle day not a day") << "puzzle_day = '2024-02-30'";
    }

    void damagedRowIsSkippedAndCounted()
    {
        QFETCH(QString, damage);
        std::unique_ptr<Journal> journal = Journal::Open(Path()).journal;
        QList<JournalGame> games;
        for (unsigned seed = 1; seed <= 3; ++seed) {
            games.append(SolvedRecordedGame(4, 8, seed, seed * 100'000));
            games.back().id = journal->AddGame(games.back());
        }
        // The game that ended last, which the last replay shows.
        RunOn(Path(), QStringLiteral("UPDATE games SET ") + damage + QStringLiteral(" WHERE id = %1").arg(games[2].id));

        QCOMPARE(journal->AllGames(), games.first(2));
        QCOMPARE(journal->DamagedGamesSkipped(), 1);
        QCOMPARE(journal->LastEndedGame(), games[1]);
        QVERIFY(!journal->Game(games[2].id));
        QCOMPARE(journal->Game(games[0].id), games[0]);
        QCOMPARE(journal->DamagedGamesSkipped(), 0);
        const QList<JournalGame> list = journal->GameList();
        QCOMPARE(list.size() + journal->DamagedGamesSkipped(), 3);
        QCOMPARE(list.back().id, games[0].id);
    }

    void shuffleIsKept()
    {
        std::unique_ptr<Journal> journal = Journal::Open(Path()).journal;
        JournalGame daily = SolvedRecordedGame(5, 12, 4, 1'765'000'000'000);
        daily.shuffleSeed = 0x7'ffff'ffffULL;
        daily.puzzleDay = QDate(2025, 12, 6);
        JournalGame coded = SolvedRecordedGame(5, 12, 5, 1'765'000'100'000);
        coded.shuffleSeed = 42;
        coded.outcome = GameOutcome::Stopped;
        const JournalGame scripted = SolvedRecordedGame(5, 12, 6, 1'765'000'200'000);
        const std::int64_t dailyId = journal->AddGame(daily);
        const std::int64_t codedId = journal->AddGame(coded);
        const std::int64_t scriptedId = journal->AddGame(scripted);
        QCOMPARE(journal->Game(dailyId), WithId(daily, dailyId));
        QCOMPARE(journal->Game(scriptedId), WithId(scripted, scriptedId));
        const QList<JournalGame> list = journal->GameList(5);
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[1].shuffleSeed, std::optional<std::uint64_t>(42));
        QCOMPARE(list[2].puzzleDay, daily.puzzleDay);
        QVERIFY(journal->HasShuffle(5, 42));
        QVERIFY(journal->HasShuffle(5, 0x7'ffff'ffffULL));
        QVERIFY(!journal->HasShuffle(6, 42));
        QVERIFY(!journal->HasShuffle(5, 43));
        // Only a solved puzzle of the day counts for the streak.
        JournalGame stoppedDaily = coded;
        stoppedDaily.puzzleDay = QDate(2025, 12, 7);
        journal->AddGame(stoppedDaily);
        QCOMPARE(journal->SolvedPuzzleDays(), QList<QDate>{QDate(2025, 12, 6)});
        QVERIFY(codedId > 0);
    }

    void journalOfPreviousVersionIsUpgraded()
    {
        // The journal as the game wrote it before it kept each game's shuffle.
        const QStringList previous = {
            "CREATE TABLE games (id INTEGER PRIMARY KEY, start_ms INTEGER NOT NULL, end_ms INTEGER,"
            " size INTEGER NOT NULL, picture_number INTEGER, picture_path TEXT, picture_sha256 BLOB,"
            " start_board BLOB, outcome INTEGER NOT NULL, moves_counted INTEGER NOT NULL, time_ms INTEGER NOT NULL,"
            " hint INTEGER NOT NULL, moves BLOB NOT NULL)",
            "CREATE INDEX games_by_outcome ON games(outcome, end_ms, size, moves_counted, time_ms, hint)",
            "CREATE INDEX games_by_size ON games(size, start_ms, id, end_ms, outcome, moves_counted, time_ms, hint)",
            "CREATE INDEX games_by_start ON games(start_ms)",
            "CREATE INDEX games_by_end ON games(end_ms)",
            "CREATE TABLE earlier_starts (size INTEGER PRIMARY KEY, count INTEGER NOT NULL)",
            "CREATE TABLE facts (name TEXT PRIMARY KEY)",
            "INSERT INTO games (start_ms, end_ms, size, picture_number, start_board, outcome, moves_counted,"
            " time_ms, hint, moves) VALUES (1000, 61000, 3, 2, x'080706050403020100', 2, 7, 60000, 0, x'')",
            "PRAGMA user_version=1",
        };
        for (const QString& statement : previous)
            RunOn(Path(), statement);
        std::unique_ptr<Journal> journal = Journal::Open(Path()).journal;
        const QList<JournalGame> games = journal->AllGames();
        QCOMPARE(games.size(), 1);
        QCOMPARE(games[0].startBoard, (QList<int>{8, 7, 6, 5, 4, 3, 2, 1, 0}));
        QCOMPARE(games[0].outcome, GameOutcome::Stopped);
        QVERIFY(!games[0].shuffleSeed);
        QVERIFY(!games[0].puzzleDay);
        JournalGame coded = SolvedRecordedGame(3, 4, 1, 2000);
        coded.shuffleSeed = 99;
        const std::int64_t id = journal->AddGame(coded);
        QCOMPARE(Journal::Connect(Path())->Game(id), WithId(coded, id));
        QVERIFY(journal->HasShuffle(3, 99));
        QCOMPARE(journal->GameList(3).size(), 2);
    }

    void refusedWriteIsToldOnce()
    {
        std::unique_ptr<Journal> journal = Journal::Open(Path()).journal;
        QStringList told;
        journal->SetRefusalHandler([&told](const QString& message) { told.append(message); });
        // Moves enough to need more room than the write-ahead log already has.
        const JournalGame game = SolvedRecordedGame(9, 20'000, 9, 100);
        const std::int64_t id = journal->AddGame(AtStart(game));
        QVERIFY(id > 0);
        {
            RefusedWrites refused(dir_.path());
            QVERIFY(!journal->SaveMoves(id, game));
            QVERIFY(!journal->FinishGame(id, game));
            QVERIFY(!journal->AddGames({SolvedRecordedGame(9, 20'000, 10, 200)}));
        }
        QCOMPARE(told.size(), 1);
        QVERIFY(told[0].contains(QDir::toNativeSeparators(Path())));
        QCOMPARE(journal->AllGames(), QList<JournalGame>{WithId(AtStart(game), id)});
        QVERIFY(journal->FinishGame(id, game));
        QCOMPARE(journal->Game(id), WithId(game, id));
        QCOMPARE(told.size(), 1);
    }

    void writeThatChangesNoGameIsRefused_data()
    {
        QTest::addColumn<bool>("finish");
        QTest::newRow("moves so far") << false;
        QTest::newRow("end") << true;
    }

    void writeThatChangesNoGameIsRefused()
    {
        QFETCH(bool, finish);
        std::unique_ptr<Journal> journal = Journal::Open(Path()).journal;
        QStringList told;
        journal->SetRefusalHandler([&told](const QString& message) { told.append(message); });
        const JournalGame game = SolvedRecordedGame(4, 6, 3, 100);
        const std::int64_t id = journal->AddGame(AtStart(game));
        QVERIFY(id > 0);
        auto write
            = [&](std::int64_t row) { return finish ? journal->FinishGame(row, game) : journal->SaveMoves(row, game); };
        QVERIFY(!write(id + 1));
        QVERIFY(!journal->RefusalPasses());
        QCOMPARE(told.size(), 1);
        RunOn(Path(), QStringLiteral("DELETE FROM games WHERE id = %1").arg(id));
        QVERIFY(!write(id));
        QVERIFY(journal->AllGames().isEmpty());
    }

    void gameHasNoIdUntilCommitted()
    {
        std::unique_ptr<Journal> journal = Journal::Open(Path()).journal;
        // Moves enough that the commit needs more room than the write-ahead log has.
        const JournalGame game = SolvedRecordedGame(9, 20'000, 9, 100);
        const std::int64_t first = journal->AddGame(AtStart(SolvedRecordedGame(3, 3, 1, 1)));
        QVERIFY(first > 0);
        {
            RefusedWrites refused(dir_.path());
            QCOMPARE(journal->AddGame(game), 0);
        }
        QCOMPARE(journal->AllGames().size(), 1);
        const std::int64_t id = journal->AddGame(game);
        QVERIFY(id > first);
        QCOMPARE(journal->Game(id), WithId(game, id));
    }

    void writeRefusedWhileAnotherCopyHoldsTheJournalPasses()
    {
        std::unique_ptr<Journal> journal = Journal::Open(Path()).journal;
        QStringList told;
        journal->SetRefusalHandler([&told](const QString& message) { told.append(message); });
        const JournalGame game = SolvedRecordedGame(4, 6, 3, 100);
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other copy"));
            other.setDatabaseName(Path());
            QVERIFY(other.open());
            QSqlQuery lock(other);
            QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
            QCOMPARE(journal->AddGame(game), 0);
            QVERIFY(journal->RefusalPasses());
            QVERIFY(told.isEmpty());
            QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other copy"));
        QVERIFY(journal->AddGame(game) > 0);
        QVERIFY(!journal->RefusalPasses());
        QVERIFY(told.isEmpty());
    }

    void statsFileMovesIn()
    {
        const QByteArray stats = "[3]\r\nStarted=5\r\nGame1=2026-01-01T08:00:00Z,20,45,0\r\n"
                                 "Game2=2026-01-02T08:00:00Z,12,30,1\r\n[9]\r\nStarted=2\r\n";
        WriteFile(StatsPath(), stats);
        std::unique_ptr<Journal> journal = Journal::Open(Path()).journal;
        const StatsMoveIn moveIn = MoveInStatsFile(*journal, StatsPath());
        QVERIFY(moveIn.movedIn);
        QCOMPARE(moveIn.renamedTo, StatsPath() + ".imported");
        QCOMPARE(ReadFile(moveIn.renamedTo), stats);
        QVERIFY(!QFileInfo::exists(StatsPath()));
        // The old file kept no boards: its games are history, proved by nothing.
        StatsRecords history = *ParseStats(stats);
        for (auto& [size, record] : history) {
            for (SolvedGame& game : record.games)
                game.proved = false;
        }
        QCOMPARE(journal->Statistics(), history);

        // Only once: a statistics file that turns up later is not counted again.
        WriteFile(StatsPath(), stats);
        QVERIFY(!MoveInStatsFile(*journal, StatsPath()).movedIn);
        QCOMPARE(ReadFile(StatsPath()), stats);
        QCOMPARE(journal->Statistics(), history);
    }

    void damagedStatsFileIsSetAside()
    {
        WriteFile(StatsPath(), "[3]\r\nGame1=yesterday\r\n");
        std::unique_ptr<Journal> journal = Journal::Open(Path()).journal;
        const StatsMoveIn moveIn = MoveInStatsFile(*journal, StatsPath());
        QVERIFY(moveIn.movedIn);
        QCOMPARE(moveIn.damagedMovedTo, StatsPath() + ".bad");
        QCOMPARE(ReadFile(moveIn.damagedMovedTo), QByteArray("[3]\r\nGame1=yesterday\r\n"));
        QVERIFY(journal->Statistics().empty());
        QVERIFY(journal->MovedIn());
    }

    // Two copies of the game started at once on a machine without a journal:
    // both open the one each of them creates, neither sets it aside.
    void twoCopiesCreateOneJournalAtOnce()
    {
        for (int round = 0; round < 400; ++round) {
            init();
            QStringList failures;
            QMutex lock;
            auto open = [&] {
                try {
                    const Journal::Opening opening = Journal::Open(Path());
                    if (!opening.movedAsideTo.isEmpty()) {
                        const QMutexLocker locked(&lock);
                        failures.append(QStringLiteral("set aside as %1").arg(opening.movedAsideTo));
                    }
                } catch (const AppError& error) {
                    const QMutexLocker locked(&lock);
                    failures.append(error.message());
                }
            };
            std::unique_ptr<QThread> other(QThread::create(open));
            other->start();
            open();
            other->wait();
            QVERIFY2(failures.isEmpty(),
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(failures.join(QStringLiteral("; ")))));
        }
    }

    void twoProcessesKeepEveryGame()
    {
        QList<QProcess*> children;
        const std::int64_t firsts[] = {1'000'000, 2'000'000};
        for (const std::int64_t first : firsts) {
            auto* child = new QProcess(this);
            child->setProcessChannelMode(QProcess::ForwardedChannels);
            child->start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--add-games"), Path(), QString::number(first)});
            children.append(child);
        }
        for (QProcess* child : children) {
            QVERIFY(child->waitForFinished(60'000));
            QCOMPARE(child->exitStatus(), QProcess::NormalExit);
            QCOMPARE(child->exitCode(), 0);
        }
        const QList<JournalGame> games = Journal::Open(Path()).journal->AllGames();
        QCOMPARE(games.size(), 2 * GamesPerProcess);
        std::set<std::int64_t> starts;
        for (JournalGame game : games) {
            const std::int64_t first = game.startMs >= firsts[1] ? firsts[1] : firsts[0];
            QCOMPARE(WithId(game, 0), ChildGame(first, int(game.startMs - first)));
            starts.insert(game.startMs);
        }
        QCOMPARE(starts.size(), size_t(2 * GamesPerProcess));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--add-games")
        return AddGamesAsChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong());
    TestJournal test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_journal.moc"
