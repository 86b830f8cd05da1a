#include "board/ShuffleCode.h"
#include "scores/GameReplay.h"
#include "scores/Journal.h"
#include "scores/JournalTransfer.h"
#include "scores/MoveColumn.h"
#include "tests/scores/RecordedGames.h"
#include "tests/support/TestFiles.h"
#include "tests/util/RefusedWrites.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(QList<TimedMove>)

namespace {

// Games of every kind the journal keeps: solved, still open with moves, one of
// a picture file, and one moved in from the old statistics file.
QList<JournalGame> SampleGames()
{
    JournalGame open = SolvedRecordedGame(6, 30, 2, 1'765'000'100'000);
    open.moves.resize(10);
    open.movesCounted = 0;
    for (const TimedMove& timed : open.moves)
        open.movesCounted += timed.move.cells;
    open.outcome = GameOutcome::Open;
    open.endMs.reset();
    JournalGame file = SolvedRecordedGame(3, 5, 3, 1'765'000'200'000);
    file.pictureNumber.reset();
    file.picturePath = QStringLiteral("/home/игрок/Рисунки/кот, \"рыжий\".png");
    file.pictureSha256 = QByteArray(32, '\xab');
    file.hint = true;
    JournalGame movedIn;
    movedIn.startMs = 1'700'000'000'000;
    movedIn.endMs = 1'700'000'045'000;
    movedIn.size = 9;
    movedIn.outcome = GameOutcome::Solved;
    movedIn.movesCounted = 300;
    movedIn.timeMs = 45'000;
    open.shuffleSeed = 0x7'ffff'ffffULL;
    JournalGame daily = SolvedRecordedGame(4, 15, 1, 1'765'000'000'000);
    daily.shuffleSeed = 123'456'789;
    daily.puzzleDay = QDate(2025, 12, 6);
    return {daily, open, file, movedIn};
}

QJsonObject ExportedRoot(const QList<JournalGame>& games)
{
    return QJsonDocument::fromJson(JournalToJson(games)).object();
}

QByteArray WithFirstGame(const std::function<void(QJsonObject&)>& change)
{
    QJsonObject root = ExportedRoot(SampleGames());
    QJsonArray games = root[QStringLiteral("games")].toArray();
    QJsonObject game = games[1].toObject();
    change(game);
    games[1] = game;
    root[QStringLiteral("games")] = games;
    return QJsonDocument(root).toJson();
}

} // namespace

class TestJournalTransfer : public QObject {
    Q_OBJECT

private slots:
    void moveColumnRoundTrip_data()
    {
        QTest::addColumn<QList<TimedMove>>("moves");
        QTest::addColumn<int>("bytes");
        QTest::newRow("none") << QList<TimedMove>{} << 0;
        QTest::newRow("a press a second in") << QList<TimedMove>{{1000, {RowLeft, 2, 1}, MoveSource::Press}} << 6;
        QList<TimedMove> every;
        std::int64_t at = 0;
        for (int kind = 0; kind < 4; ++kind) {
            for (int source = 0; source < MoveSourceCount; ++source) {
                at += 1000;
                every.append({at, {ShiftKind(kind), 13 - kind, 1}, MoveSource(source)});
            }
        }
        QTest::newRow("every kind and source, a second apart") << every << 1 + 5 * int(every.size());
        QTest::newRow("at once, long drags, hours apart")
            << QList<TimedMove>{{0, {ColumnDown, 0, 13}, MoveSource::Drag},
                                {0, {ColumnUp, 13, 100'000}, MoveSource::Drag},
                                {10LL * 3600 * 1000, {RowRight, 7, 1}, MoveSource::Redo}}
            << 1 + 4 + 6 + 7;
    }

    void moveColumnRoundTrip()
    {
        QFETCH(QList<TimedMove>, moves);
        QFETCH(int, bytes);
        const QByteArray column = EncodeMoves(moves);
        QCOMPARE(column.size(), bytes);
        QCOMPARE(DecodeMoves(column), moves);
    }

    void damagedMoveColumn_data()
    {
        QTest::addColumn<QByteArray>("column");
        const QByteArray good = EncodeMoves({{1000, {RowLeft, 2, 1}, MoveSource::Press}});
        QTest::newRow("unknown version") << QByteArray("\x02\x01\x02\x02\x01", 5);
        QTest::newRow("cut off") << good.first(good.size() - 1);
        QTest::newRow("unknown source") << QByteArray("\x01\x01\x16\x02\x01", 5);
        QTest::newRow("line past the largest board") << QByteArray("\x01\x01\x02\x0e\x01", 5);
        QTest::newRow("no cells") << QByteArray("\x01\x01\x02\x02\x00", 5);
        QTest::newRow("endless number") << QByteArray(1, '\x01') + QByteArray(11, '\x80');
    }

    void damagedMoveColumn()
    {
        QFETCH(QByteArray, column);
        QVERIFY(!DecodeMoves(column));
    }

    void replayAtEveryPoint()
    {
        const JournalGame game = SolvedRecordedGame(5, 90, 11, 0);
        QCOMPARE(CheckRecordedGame(game), std::nullopt);
        const GameReplay replay(game);
        QCOMPARE(replay.MoveCount(), game.moves.size());
        QCOMPARE(replay.DurationMs(), game.moves.back().atMs);
        BoardState expected;
        expected.Reset(5);
        std::copy(game.startBoard.begin(), game.startBoard.end(), expected.Board.begin());
        for (int done = 0; done <= replay.MoveCount(); ++done) {
            if (done > 0) {
                ApplyMove(expected, game.moves[done - 1].move);
                expected.MoveCount += game.moves[done - 1].move.cells;
            }
            const BoardState board = replay.BoardAfter(done);
            QCOMPARE(board.Board, expected.Board);
            QCOMPARE(board.MoveCount, expected.MoveCount);
            QCOMPARE(board.IsSolved(), done == replay.MoveCount());
            const std::int64_t at = done == 0 ? 0 : game.moves[done - 1].atMs;
            QCOMPARE(replay.MovesDoneAt(at), done);
            if (done > 0)
                QCOMPARE(replay.MovesDoneAt(at - 1), done - 1);
        }
        QCOMPARE(replay.BoardAfter(replay.MoveCount()).MoveCount, game.movesCounted);
    }

    void jsonRoundTrip()
    {
        const QList<JournalGame> games = SampleGames();
        const ImportReading reading = ReadJournalJson(JournalToJson(games));
        QCOMPARE(reading.error, QString());
        QCOMPARE(reading.games, games);
    }

    void fileOfPreviousVersionImports()
    {
        QJsonObject root = ExportedRoot(SampleGames());
        root[QStringLiteral("version")] = 1;
        QJsonArray games = root[QStringLiteral("games")].toArray();
        for (QJsonValueRef value : games) {
            QJsonObject game = value.toObject();
            game.remove(QStringLiteral("shuffleSeed"));
            game.remove(QStringLiteral("puzzleDay"));
            value = game;
        }
        root[QStringLiteral("games")] = games;
        const ImportReading reading = ReadJournalJson(QJsonDocument(root).toJson());
        QCOMPARE(reading.error, QString());
        QList<JournalGame> expected = SampleGames();
        for (JournalGame& game : expected) {
            game.shuffleSeed.reset();
            game.puzzleDay.reset();
        }
        QCOMPARE(reading.games, expected);
    }

    void csvHasOneLinePerGame()
    {
        const QList<JournalGame> games = SampleGames();
        const QString csv = QString::fromUtf8(JournalToCsv(games));
        const QStringList lines = csv.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), games.size() + 2);
        QCOMPARE(lines.last(), QString());
        QCOMPARE(lines[0],
                 QStringLiteral("start,end,size,picture_number,picture_path,picture_sha256,start_board,outcome,"
                                "moves_counted,time_ms,hint,moves,shuffle_seed,code,puzzle_day"));
        const QStringList fields = lines[1].split(QLatin1Char(','));
        QCOMPARE(fields.size(), 15);
        QCOMPARE(fields.mid(12), (QStringList{"123456789", ShuffleCodeText({4, 123'456'789}), "2025-12-06"}));
        QCOMPARE(fields[0], QStringLiteral("2025-12-06T05:46:40.000Z"));
        QCOMPARE(fields[1], QDateTime::fromMSecsSinceEpoch(*games[0].endMs, Qt::UTC).toString(Qt::ISODateWithMs));
        QCOMPARE(fields[2], QStringLiteral("4"));
        QStringList board;
        for (const int tile : games[0].startBoard)
            board.append(QString::number(tile));
        QCOMPARE(fields[6], board.join(QLatin1Char(' ')));
        QCOMPARE(fields.mid(7, 4), (QStringList{"solved", QString::number(games[0].movesCounted),
                                                QString::number(games[0].timeMs), "0"}));
        const QStringList moves = fields[11].split(QStringLiteral("; "));
        QCOMPARE(moves.size(), games[0].moves.size());
        const Move& second = games[0].moves[1].move;
        QCOMPARE(moves[1], QStringLiteral("2000 %1 %2 %3 key")
                               .arg(QStringList{"up", "down", "left", "right"}[second.kind])
                               .arg(second.line)
                               .arg(second.cells));
        QVERIFY(lines[3].contains(QStringLiteral(",\"/home/игрок/Рисунки/кот, \"\"рыжий\"\".png\",")
                                  + QStringLiteral("ab").repeated(32) + QLatin1Char(',')));
        QVERIFY(lines[4].contains(QStringLiteral(",9,,,,,solved,300,45000,0,")));
        QVERIFY(lines[4].endsWith(QStringLiteral(",,,")));
    }

    void exportReplacesFileAtomically()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("games.json"));
        WriteFile(path, "old");
        {
            RefusedWrites refused(dir.path());
            QVERIFY(!ExportJournal(path, SampleGames(), ExportFormat::Json));
        }
        QCOMPARE(ReadFile(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"games.json"});
        QVERIFY(ExportJournal(path, SampleGames(), ExportFormat::Csv));
        QCOMPARE(ReadFile(path), JournalToCsv(SampleGames()));
    }

    void importRefusesWrongFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason");
        const QByteArray good = JournalToJson(SampleGames());
        QTest::newRow("truncated") << good.first(good.size() / 2) << "Это не журнал игр";
        QTest::newRow("not a journal") << QByteArray("{\"games\": []}") << "Это не журнал игр";
        QTest::newRow("unknown version")
            << QByteArray(good).replace("\"version\": 2", "\"version\": 7") << "Версия журнала 7 не поддерживается";
        QTest::newRow("seed beyond 35 bits")
            << WithFirstGame([](QJsonObject& game) { game["shuffleSeed"] = double(1LL << 35); }) << "shuffleSeed";
        QTest::newRow("puzzle day that is no date")
            << WithFirstGame([](QJsonObject& game) { game["puzzleDay"] = "2025-13-01"; }) << "puzzleDay";
        QTest::newRow("size the game does not build")
            << WithFirstGame([](QJsonObject& game) { game["size"] = 15; }) << "Игра 2 (начата";
        QTest::newRow("not a permutation") << WithFirstGame([](QJsonObject& game) {
            QJsonArray board = game["startBoard"].toArray();
            board[0] = board[1];
            game["startBoard"] = board;
        }) << "не содержит каждую плитку ровно один раз";
        QTest::newRow("moves that do not solve") << WithFirstGame([](QJsonObject& game) {
            game["outcome"] = "solved";
        }) << "ее ходы не собирают картинку";
        QTest::newRow("count that does not match")
            << WithFirstGame([](QJsonObject& game) { game["movesCounted"] = 1000; }) << "записано ходов: 1000";
        QTest::newRow("move off the board") << WithFirstGame([](QJsonObject& game) {
            QJsonArray moves = game["moves"].toArray();
            QJsonObject move = moves[0].toObject();
            move["line"] = 6;
            moves[0] = move;
            game["moves"] = moves;
        }) << "ход 1 не подходит к доске 6×6";
        QTest::newRow("unknown outcome")
            << WithFirstGame([](QJsonObject& game) { game["outcome"] = "won"; }) << "«outcome»";
        QTest::newRow("times going back") << WithFirstGame([](QJsonObject& game) {
            QJsonArray moves = game["moves"].toArray();
            QJsonObject move = moves[1].toObject();
            move["atMs"] = 0;
            moves[1] = move;
            game["moves"] = moves;
        }) << "«moves»";
    }

    void importRefusesWrongFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        const ImportReading reading = ReadJournalJson(contents);
        QVERIFY2(reading.error.contains(reason), qPrintable(reading.error));
        QVERIFY(reading.games.isEmpty());
    }

    void importSkipsGamesAlreadyThere()
    {
        QTemporaryDir dir;
        std::unique_ptr<Journal> journal = Journal::Open(dir.filePath(QStringLiteral("journal.sqlite"))).journal;
        const QList<JournalGame> games = SampleGames();
        QVERIFY(journal->AddGames({games[0], games[3]}));
        const ImportReading reading = ReadJournalJson(JournalToJson(games));
        const std::optional<Journal::Added> added = journal->AddGames(reading.games + reading.games);
        QVERIFY(added);
        QCOMPARE(added->added, 2);
        QCOMPARE(added->alreadyThere, 6);
        QCOMPARE(journal->AllGames().size(), 4);
    }
};

QTEST_GUILESS_MAIN(TestJournalTransfer)
#include "test_journal_transfer.moc"
