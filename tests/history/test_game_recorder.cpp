/*
 * Plays short games on a real session, has the recorder save them through a journal writer into an
 * SQLite file in a temporary folder, and reads them back over another connection to check them.
 * Time comes from three plain fields read through lambdas, so a test can move the session's clock,
 * the game time and the wall clock apart from each other and see which one a stored value follows.
 * A game goes in a fixed order: the session starts, the recorder is told, moves or hints change
 * the session, and SaveIfChanged or Ended stores the result.
 */
#include "board/game/GameSession.h"
#include "history/GameRecorder.h"
#include "scores/journal/GameReplay.h"
#include "scores/journal/Journal.h"
#include "scores/journal/JournalTransfer.h"
#include "scores/journal/JournalWriter.h"

#include <QTemporaryDir>
#include <QTest>

class TestGameRecorder : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    // Read by the session, while the recorder reads gameTime_ for timeMs and utc_ for startMs.
    // None of the three is reset between tests, so checks rely on differences, on values assigned
    // outright, or on a start time taken from utc_.
    std::int64_t now_ = 0;
    std::int64_t gameTime_ = 0;
    std::int64_t utc_ = 1'765'000'000'000;

    QString Path() const { return dir_.filePath(QStringLiteral("journal.sqlite")); }
    QList<JournalGame> Kept(JournalWriter& writer)
    {
        // The read below uses its own connection, which sees only what has already reached the
        // file.
        writer.WaitUntilWritten();
        return Journal::Connect(Path())->AllGames();
    }

    // A 4 × 4 board two moves from solved, started as a game.
    void StartGame(GameSession& session, GameRecorder& recorder, std::optional<int> picture, const QString& file)
    {
        session.State().BoardSize = 4;
        session.NewBoard();
        // These shifts go straight to the state before Start, so they don't count as moves: the
        // first Play afterwards gives movesCounted 1. The tests undo them in reverse order, the
        // row first and then the column.
        session.State().Shift(ColumnDown, 1, 1);
        session.State().Shift(RowRight, 2, 2);
        session.Start();
        recorder.Started(picture, file);
    }

private slots:
    void init()
    {
        // This deletes the folder itself as well, so it has to be made again before a writer can
        // open the journal in it. QTest calls init before each data row too, so each row begins
        // with an empty journal.
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
    }

    void recordsTheGameAsItIsPlayed()
    {
        JournalWriter writer(Path(), dir_.filePath(QStringLiteral("stats.ini")));
        GameSession session([this] { return now_; });
        GameRecorder recorder(
            writer, session, [this] { return gameTime_; }, [this] { return utc_; });
        StartGame(session, recorder, 2, QString());
        QVERIFY(recorder.Recording());
        QList<JournalGame> kept = Kept(writer);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0].startMs, utc_);
        QCOMPARE(kept[0].pictureNumber, 2);
        QCOMPARE(kept[0].startBoard, session.StartBoard());
        QCOMPARE(kept[0].outcome, GameOutcome::Open);

        now_ += 700;
        session.Play({RowLeft, 2, 1}, MoveSource::Drag);
        gameTime_ = 700;
        recorder.SaveIfChanged();
        kept = Kept(writer);
        QCOMPARE(kept[0].moves, session.Moves());
        QCOMPARE(kept[0].movesCounted, 1);
        QCOMPARE(kept[0].timeMs, 700);

        now_ += 900;
        session.Play({ColumnUp, 1, 1}, MoveSource::Key);
        gameTime_ = 1600;
        QVERIFY(!session.State().InGame);
        // The wall clock stood still during play and now catches up by 700 + 900 ms, the times of
        // the two moves, so endMs must equal it.
        utc_ += 1600;
        recorder.Ended(GameOutcome::Solved);
        QVERIFY(!recorder.Recording());
        // A second end, here the window closing after the solution, must change nothing: there is
        // still one game and its outcome stays Solved.
        recorder.Ended(GameOutcome::WindowClosed);
        kept = Kept(writer);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0].outcome, GameOutcome::Solved);
        QCOMPARE(kept[0].endMs, utc_);
        QCOMPARE(kept[0].movesCounted, 2);
        QCOMPARE(kept[0].timeMs, 1600);
        QCOMPARE(kept[0].moves.size(), 2);
        QCOMPARE(CheckRecordedGame(kept[0]), std::nullopt);
        QVERIFY(GameReplay(kept[0]).BoardAfter(2).IsSolved());
    }

    void wallClockSetDuringTheGameMovesNoTime_data()
    {
        QTest::addColumn<std::int64_t>("wallClockSetByMs");
        QTest::newRow("back an hour") << std::int64_t(-3'600'000);
        // At the first move the clock reads start + 700 - 1000, which is 300 ms before the start;
        // by the last move it reads start + 600.
        QTest::newRow("back before the start") << std::int64_t(-1'000);
        QTest::newRow("forward a day") << std::int64_t(86'400'000);
    }

    void wallClockSetDuringTheGameMovesNoTime()
    {
        QFETCH(std::int64_t, wallClockSetByMs);
        JournalWriter writer(Path(), dir_.filePath(QStringLiteral("stats.ini")));
        GameSession session([this] { return now_; });
        GameRecorder recorder(
            writer, session, [this] { return gameTime_; }, [this] { return utc_; });
        StartGame(session, recorder, 2, QString());
        const std::int64_t startMs = utc_;
        now_ += 700;
        utc_ += 700 + wallClockSetByMs;
        session.Play({RowLeft, 2, 1}, MoveSource::Drag);
        now_ += 900;
        utc_ += 900;
        session.Play({ColumnUp, 1, 1}, MoveSource::Key);
        // Differs from the session's 1600 ms, so an end computed from game time would give startMs
        // + 900 and fail. The end must be the start plus the last move's time, 700 + 900.
        gameTime_ = 900;
        recorder.Ended(GameOutcome::Solved);
        const QList<JournalGame> kept = Kept(writer);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0].startMs, startMs);
        QCOMPARE(kept[0].endMs, startMs + 1600);
        QCOMPARE(kept[0].moves.back().atMs, 1600);

        // The player's own export reads back whole.
        const QString exported = dir_.filePath(QStringLiteral("games.json"));
        QVERIFY(ExportJournal(exported, kept, ExportFormat::Json));
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const ImportReading reading = ReadJournalJson(file.readAll(), QDateTime::currentMSecsSinceEpoch());
        QCOMPARE(reading.error, QString());
        QCOMPARE(reading.games.size(), 1);
        QCOMPARE(reading.games[0].endMs, kept[0].endMs);
    }

    void hintAloneIsSavedAndAFileIsKeptByPath()
    {
        JournalWriter writer(Path(), dir_.filePath(QStringLiteral("stats.ini")));
        GameSession session([this] { return now_; });
        GameRecorder recorder(
            writer, session, [this] { return gameTime_; }, [this] { return utc_; });
        StartGame(session, recorder, std::nullopt, dir_.filePath(QStringLiteral("gone.png")));
        // No move is played, so the hint by itself has to count as a change for SaveIfChanged to
        // store it. The picture file is never created either, so its path must be kept without the
        // file being there.
        session.HintShown();
        recorder.SaveIfChanged();
        QList<JournalGame> kept = Kept(writer);
        QVERIFY(kept[0].hint);
        QVERIFY(!kept[0].pictureNumber);
        QCOMPARE(kept[0].picturePath, dir_.filePath(QStringLiteral("gone.png")));
        session.Stop();
        recorder.Ended(GameOutcome::Stopped);
        kept = Kept(writer);
        QCOMPARE(kept[0].outcome, GameOutcome::Stopped);
        QCOMPARE(CheckRecordedGame(kept[0]), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestGameRecorder)
#include "test_game_recorder.moc"
