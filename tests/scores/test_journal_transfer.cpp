/*
 * Checks the ways recorded games leave the journal and come back: the packed move column, the JSON
 * export and import, the CSV export, and the proof and replay of a game's moves. Most tests start
 * from the four games of SampleGames, which are exported and read back, either unchanged or with
 * one value spoiled through the With... helpers. A spoiled file must be refused whole with a
 * Russian message naming the reason, so the data rows pair each change with a piece of that
 * message. The last tests put imported games into a real SQLite journal and look at bests, streak
 * days and duplicates.
 */
#include "board/shuffle/DailyPuzzle.h"
#include "board/shuffle/ShuffleCode.h"
#include "scores/journal/GameReplay.h"
#include "scores/journal/Journal.h"
#include "scores/journal/JournalTransfer.h"
#include "scores/journal/MoveColumn.h"
#include "tests/scores/RecordedGames.h"
#include "tests/support/TestFiles.h"
#include "tests/util/RefusedWrites.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// QFETCH and addColumn carry these types inside QVariant, which needs them declared. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace below.
Q_DECLARE_METATYPE(QList<TimedMove>)
Q_DECLARE_METATYPE(JournalGame)
Q_DECLARE_METATYPE(QList<JournalGame>)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// The moment the tests import at: 17 December 2025, 12:00 UTC.
constexpr std::int64_t Now = 1'765'972'800'000;

// Games of every kind the journal keeps: solved, still open with moves, one of
// a picture file, and one moved in from the old statistics file.
QList<JournalGame> SampleGames()
{
    // The seed is 2^35 - 1, the largest that fits in 35 bits, so the round trip covers the upper
    // limit. A row further down shows that 2^35 is refused.
    JournalGame open = SeededRecordedGame(6, 0x7'ffff'ffffULL, 1'765'000'100'000);
    // Cutting the game to ten moves makes its count, outcome, time and end untrue, so they are all
    // set anew below. Import compares them with the moves and would refuse the game otherwise.
    open.moves.resize(10);
    // The count is of cells shifted, not of moves: a drag over three cells adds 3.
    open.movesCounted = 0;
    for (const TimedMove& timed : open.moves)
        open.movesCounted += timed.move.cells;
    open.outcome = GameOutcome::Open;
    open.timeMs = open.moves.back().atMs;
    open.endMs.reset();
    // A game has its picture either by number or as a file, so the number is cleared before the
    // path and hash are set.
    JournalGame file = SolvedRecordedGame(3, 5, 3, 1'765'000'200'000);
    file.pictureNumber.reset();
    // Cyrillic letters, a comma and quotes in one path put both UTF-8 and the quoting of CSV to
    // the test.
    file.picturePath = QStringLiteral("/home/игрок/Рисунки/кот, \"рыжий\".png");
    // As long as a SHA-256 digest, 32 bytes; in hex it reads as "ab" 32 times, which the CSV test
    // looks for.
    file.pictureSha256 = QByteArray(32, '\xab');
    file.hint = true;
    // This game has no start board and no moves, so its 300 moves and 45 seconds can't be checked
    // against anything. Its end still lies exactly 45'000 ms after its start.
    JournalGame movedIn;
    movedIn.startMs = 1'700'000'000'000;
    movedIn.endMs = 1'700'000'045'000;
    movedIn.size = 9;
    movedIn.outcome = GameOutcome::Solved;
    movedIn.movesCounted = 300;
    movedIn.timeMs = 45'000;
    const QDate day(2025, 12, 6);
    // Import compares the seed with the one belonging to the day and size, so the two must be set
    // from the same date.
    JournalGame daily = SeededRecordedGame(4, DailySeed(day, 4), 1'765'000'000'000);
    daily.puzzleDay = day;
    // The order matters: tests pick the games by index, 0 for the daily one, 1 for the open one, 2
    // for the picture file and 3 for the one moved in. Messages and CSV lines come out one higher.
    return {daily, open, file, movedIn};
}

QJsonObject ExportedRoot(const QList<JournalGame>& games)
{
    return QJsonDocument::fromJson(JournalToJson(games)).object();
}

// The sample games exported, game `index` of them changed.
QByteArray WithGame(int index, const std::function<void(QJsonObject&)>& change)
{
    // Qt's JSON values are copies, so a change to the game must be put back into the array, and
    // the array back into the root. Without either step the export would stay as it was.
    QJsonObject root = ExportedRoot(SampleGames());
    QJsonArray games = root[QStringLiteral("games")].toArray();
    QJsonObject game = games[index].toObject();
    change(game);
    games[index] = game;
    root[QStringLiteral("games")] = games;
    return QJsonDocument(root).toJson();
}

// The game still open changed.
QByteArray WithFirstGame(const std::function<void(QJsonObject&)>& change)
{
    return WithGame(1, change);
}

// The solved puzzle of the day changed.
QByteArray WithDailyGame(const std::function<void(QJsonObject&)>& change)
{
    return WithGame(0, change);
}

// The open game with its first move changed by `change`.
QByteArray WithFirstMove(const std::function<void(QJsonObject&)>& change)
{
    // The total is moved along with the cells of the move: changing 1 cell to 6 raises it by 5.
    // The count then still matches, and the import has just the move itself to refuse.
    return WithFirstGame([&change](QJsonObject& game) {
        QJsonArray moves = game["moves"].toArray();
        QJsonObject move = moves[0].toObject();
        const int cellsBefore = move["cells"].toInt();
        change(move);
        game["movesCounted"] = game["movesCounted"].toInt() + move["cells"].toInt() - cellsBefore;
        moves[0] = move;
        game["moves"] = moves;
    });
}

// A game of `size` whose start board is `board`, with `moves`, recorded as
// still open with a count that matches the moves.
JournalGame GameOnBoard(int size, const QList<int>& board, const QList<TimedMove>& moves)
{
    JournalGame game;
    game.startMs = 1'765'000'000'000;
    game.size = size;
    game.startBoard = board;
    game.moves = moves;
    for (const TimedMove& timed : moves)
        game.movesCounted += timed.move.cells;
    // back() must not be called on an empty list, so a game without moves gets time 0.
    game.timeMs = moves.isEmpty() ? 0 : moves.back().atMs;
    return game;
}

// The board is solved when each cell holds the tile of its own number: 0 to 8 for size 3.
QList<int> SolvedBoard(int size)
{
    QList<int> board;
    for (int cell = 0; cell < size * size; ++cell)
        board.append(cell);
    return board;
}

} // namespace

class TestJournalTransfer : public QObject {
    Q_OBJECT

private slots:
    // The second column is the expected length, which pins the stored format down as well as the
    // round trip. The lengths fit numbers written seven bits to a byte.
    void moveColumnRoundTrip_data()
    {
        QTest::addColumn<QList<TimedMove>>("moves");
        QTest::addColumn<int>("bytes");
        // No moves give an empty column, without even the version byte, and that decodes to an
        // empty list and not to a failure.
        QTest::newRow("none") << QList<TimedMove>{} << 0;
        // Six bytes: one for the version, two for 1000 ms, which passes 127, and one each for kind
        // with source, line and cells.
        QTest::newRow("a press a second in") << QList<TimedMove>{{1000, {RowLeft, 2, 1}, MoveSource::Press}} << 6;
        QList<TimedMove> every;
        std::int64_t at = 0;
        for (int kind = 0; kind < 4; ++kind) {
            for (int source = 0; source < MoveSourceCount; ++source) {
                // Each move comes 1000 ms after the one before, and each is expected to take the
                // same five bytes however far it lies from the start.
                at += 1000;
                every.append({at, {ShiftKind(kind), 13 - kind, 1}, MoveSource(source)});
            }
        }
        QTest::newRow("every kind and source, a second apart") << every << 1 + 5 * int(every.size());
        // After the version byte, the first move takes 4 bytes. The second takes 6, as 100'000
        // cells need three bytes instead of one. The third takes 7, as a gap of 36'000'000 ms
        // needs four.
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

    // Each column is wrong in one way, and decoding has to give nothing at all, not the moves read
    // up to that point.
    void damagedMoveColumn_data()
    {
        QTest::addColumn<QByteArray>("column");
        const QByteArray good = EncodeMoves({{1000, {RowLeft, 2, 1}, MoveSource::Press}});
        QTest::newRow("unknown version") << QByteArray("\x02\x01\x02\x02\x01", 5);
        QTest::newRow("cut off") << good.first(good.size() - 1);
        QTest::newRow("unknown source") << QByteArray("\x01\x01\x16\x02\x01", 5);
        QTest::newRow("line past the largest board") << QByteArray("\x01\x01\x02\x0e\x01", 5);
        // The explicit length counts here: the last byte is zero, and without a length QByteArray
        // would end before it, making this one more column cut off.
        QTest::newRow("no cells") << QByteArray("\x01\x01\x02\x02\x00", 5);
        // In each 0x80 byte the high bit says that another follows, so the number has no end. Ten
        // groups of seven bits already go past 64 bits, so a reader has to give up by itself.
        QTest::newRow("endless number") << QByteArray(1, '\x01') + QByteArray(11, '\x80');
    }

    void damagedMoveColumn()
    {
        QFETCH(QByteArray, column);
        QVERIFY(!DecodeMoves(column));
    }

    // Plays the game on a second board alongside and compares the replay with it after each move,
    // the start and the end included.
    void replayAtEveryPoint()
    {
        const JournalGame game = SolvedRecordedGame(5, 90, 11, 0);
        QCOMPARE(CheckRecordedGame(game), std::nullopt);
        const GameReplay replay(game);
        QCOMPARE(replay.MoveCount(), game.moves.size());
        QCOMPARE(replay.DurationMs(), game.moves.back().atMs);
        BoardState expected;
        // Reset gives the board its size; the recorded start board is then copied over its tiles.
        expected.Reset(5);
        std::copy(game.startBoard.begin(), game.startBoard.end(), expected.Board.begin());
        // The upper bound is included: 0 moves done is the start board, and MoveCount() moves done
        // is the finished one.
        for (int done = 0; done <= replay.MoveCount(); ++done) {
            if (done > 0) {
                ApplyMove(expected, game.moves[done - 1].move);
                // The count is kept by hand here, in cells, as in the recorded game.
                expected.MoveCount += game.moves[done - 1].move.cells;
            }
            const BoardState board = replay.BoardAfter(done);
            QCOMPARE(board.Board, expected.Board);
            QCOMPARE(board.MoveCount, expected.MoveCount);
            // This also asks of the recorded game that it isn't solved at any point before its
            // last move.
            QCOMPARE(board.IsSolved(), done == replay.MoveCount());
            // A move counts as done from its own millisecond on. With moves at 1000 and 2000, time
            // 2000 gives 2 and time 1999 gives 1. The check holds just for moves at different
            // times.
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
        // An exported file must be accepted by its own import, so the sample games have to pass
        // each check that the rows of wrong files break one at a time.
        const ImportReading reading = ReadJournalJson(JournalToJson(games), Now);
        QCOMPARE(reading.error, QString());
        QCOMPARE(reading.games, games);
    }

    void fileOfPreviousVersionImports()
    {
        QJsonObject root = ExportedRoot(SampleGames());
        // Version 1 files have neither of the two keys taken out below, so their absence must not
        // be an error there.
        root[QStringLiteral("version")] = 1;
        QJsonArray games = root[QStringLiteral("games")].toArray();
        for (QJsonValueRef value : games) {
            QJsonObject game = value.toObject();
            game.remove(QStringLiteral("shuffleSeed"));
            game.remove(QStringLiteral("puzzleDay"));
            // The loop variable is a reference into the array, so this assignment writes the
            // shortened game back.
            value = game;
        }
        root[QStringLiteral("games")] = games;
        const ImportReading reading = ReadJournalJson(QJsonDocument(root).toJson(), Now);
        QCOMPARE(reading.error, QString());
        // Seed and day come back empty; they are not worked out from the board or the date.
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
        // Four games give six pieces: the header, four lines, and the empty piece after the
        // closing line break.
        QCOMPARE(lines.size(), games.size() + 2);
        QCOMPARE(lines.last(), QString());
        QCOMPARE(lines[0],
                 QStringLiteral("start,end,size,picture_number,picture_path,picture_sha256,start_board,outcome,"
                                "moves_counted,time_ms,hint,moves,shuffle_seed,code,puzzle_day"));
        // Splitting at plain commas works for this game because none of its cells is quoted. The
        // game with the picture file is searched as a whole line instead.
        const QStringList fields = lines[1].split(QLatin1Char(','));
        QCOMPARE(fields.size(), 15);
        const std::uint64_t seed = *games[0].shuffleSeed;
        // The last three cells are the seed, the shuffle code made of size and seed, and the day.
        QCOMPARE(fields.mid(12), (QStringList{QString::number(seed), ShuffleCodeText({4, seed}), "2025-12-06"}));
        // The start 1'765'000'000'000 ms written in UTC, so the result doesn't depend on the time
        // zone of the machine.
        QCOMPARE(fields[0], QStringLiteral("2025-12-06T05:46:40.000Z"));
        QCOMPARE(fields[1], QDateTime::fromMSecsSinceEpoch(*games[0].endMs, Qt::UTC).toString(Qt::ISODateWithMs));
        QCOMPARE(fields[2], QStringLiteral("4"));
        QStringList board;
        for (const int tile : games[0].startBoard)
            board.append(QString::number(tile));
        QCOMPARE(fields[6], board.join(QLatin1Char(' ')));
        QCOMPARE(
            fields.mid(7, 4),
            (QStringList{"solved", QString::number(games[0].movesCounted), QString::number(games[0].timeMs), "0"}));
        // The moves share one cell, parted by "; ". Each is written as time, direction, line,
        // cells and source, with spaces between.
        const QStringList moves = fields[11].split(QStringLiteral("; "));
        QCOMPARE(moves.size(), games[0].moves.size());
        const Move& second = games[0].moves[1].move;
        // The direction word is picked by the number of the kind, so the list of words has to
        // follow the order of the enum.
        QCOMPARE(moves[1],
                 QStringLiteral("2000 %1 %2 %3 key")
                     .arg(QStringList{"up", "down", "left", "right"}[second.kind])
                     .arg(second.line)
                     .arg(second.cells));
        QVERIFY(lines[3].contains(QStringLiteral(",\"/home/игрок/Рисунки/кот, \"\"рыжий\"\".png\",")
                                  + QStringLiteral("ab").repeated(32) + QLatin1Char(',')));
        // The four empty cells between size and outcome are the picture number, path and hash and
        // the start board. The check after this one wants seed, code and day empty too.
        QVERIFY(lines[4].contains(QStringLiteral(",9,,,,,solved,300,45000,0,")));
        QVERIFY(lines[4].endsWith(QStringLiteral(",,,")));
    }

    void exportReplacesFileAtomically()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("games.json"));
        WriteFile(path, "old");
        {
            // While this guard lives, writing in the directory fails. Its block ends before the
            // second export, which has to succeed.
            RefusedWrites refused(dir.path());
            QVERIFY(!ExportJournal(path, SampleGames(), ExportFormat::Json));
        }
        QCOMPARE(ReadFile(path), QByteArray("old"));
        // Hidden files are listed as well, so a temporary file left by the failed export would be
        // noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"games.json"});
        // The format follows the argument and not the file name: CSV goes into a file called
        // games.json.
        QVERIFY(ExportJournal(path, SampleGames(), ExportFormat::Csv));
        QCOMPARE(ReadFile(path), JournalToCsv(SampleGames()));
    }

    // Each row makes one change and names a piece of the message expected for it. Where a change
    // would break a second rule too, the row repairs that, so the intended check is the one that
    // speaks.
    void importRefusesWrongFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason");
        const QByteArray good = JournalToJson(SampleGames());
        QTest::newRow("truncated") << good.first(good.size() / 2) << "Это не журнал игр";
        QTest::newRow("not a journal") << QByteArray("{\"games\": []}") << "Это не журнал игр";
        // The replacement works on the text and needs the key written just so, with one space. If
        // it found nothing, the file would stay good and the row would fail.
        QTest::newRow("unknown version") << QByteArray(good).replace("\"version\": 2", "\"version\": 7")
                                         << "Версия журнала 7 не поддерживается";
        // 2^35 is one more than the seed the open game already has.
        QTest::newRow("seed beyond 35 bits")
            << WithFirstGame([](QJsonObject& game) { game["shuffleSeed"] = double(1LL << 35); }) << "shuffleSeed";
        QTest::newRow("puzzle day that is no date")
            << WithFirstGame([](QJsonObject& game) { game["puzzleDay"] = "2025-13-01"; }) << "puzzleDay";
        // The open game is at index 1, and the message counts games from 1, hence number 2.
        QTest::newRow("size the game does not build")
            << WithFirstGame([](QJsonObject& game) { game["size"] = 15; }) << "Игра 2 (начата";
        // Copying one tile over another leaves one tile twice and one missing, while the number of
        // tiles stays right.
        QTest::newRow("not a permutation") << WithFirstGame([](QJsonObject& game) {
            QJsonArray board = game["startBoard"].toArray();
            board[0] = board[1];
            game["startBoard"] = board;
        }) << "не содержит каждую плитку ровно один раз";
        // A solved game needs an end, so one is set that agrees with its time. What remains wrong
        // is that ten moves don't finish the board.
        QTest::newRow("moves that do not solve") << WithFirstGame([](QJsonObject& game) {
            game["outcome"] = "solved";
            game["endMs"] = game["startMs"].toDouble() + game["timeMs"].toDouble();
        }) << "ее ходы не собирают картинку";
        QTest::newRow("count that does not match")
            << WithFirstGame([](QJsonObject& game) { game["movesCounted"] = 1000; }) << "записано ходов: 1000";
        // Lines run from 0 to 5 on a board of 6. The cells stay the same, so the count needs no
        // repair here.
        QTest::newRow("move off the board") << WithFirstGame([](QJsonObject& game) {
            QJsonArray moves = game["moves"].toArray();
            QJsonObject move = moves[0].toObject();
            move["line"] = 6;
            moves[0] = move;
            game["moves"] = moves;
        }) << "ход 1 не подходит к доске 6×6";
        QTest::newRow("unknown outcome") << WithFirstGame([](QJsonObject& game) { game["outcome"] = "won"; })
                                         << "«outcome»";
        // Six cells on a board of 6 bring the line back to where it was, which is no move.
        QTest::newRow("a line turned whole")
            << WithFirstMove([](QJsonObject& move) { move["cells"] = 6; }) << "ход 1 не подходит к доске 6×6";
        // 6001 is 1000 × 6 + 1, so it would move the tiles just as a shift of 1 does. It is
        // refused all the same: the shift itself must be smaller than the size, not its remainder.
        QTest::newRow("a shift of 6001 cells, one more than whole turns")
            << WithFirstMove([](QJsonObject& move) { move["cells"] = 6001; }) << "ход 1 не подходит к доске 6×6";
        QTest::newRow("begun the day after tomorrow")
            << WithFirstGame([](QJsonObject& game) { game["startMs"] = double(Now + 2 * 24 * 3600 * 1000); })
            << "«startMs»";
        // The number doesn't fit a 64-bit integer, so the message can't turn it into a date and
        // shows a question mark.
        QTest::newRow("begun at 1e300") << WithFirstGame([](QJsonObject& game) { game["startMs"] = 1e300; })
                                        << "(начата ?)";
        // The start, 1'765'000'100'000 ms, must read the same on a machine in any time zone, so
        // the message tells it in UTC.
        QTest::newRow("start told in UTC")
            << WithFirstGame([](QJsonObject& game) { game["outcome"] = "won"; }) << "(начата 06.12.2025 05:48:20 UTC)";
        // Outcome and end go together: a solved game must have an end, and an open one, in the
        // next row, must not.
        QTest::newRow("solved without an end")
            << WithDailyGame([](QJsonObject& game) { game["endMs"] = QJsonValue(); }) << "время конца игры";
        QTest::newRow("open with an end")
            << WithFirstGame([](QJsonObject& game) { game["endMs"] = game["startMs"].toDouble() + 60'000; })
            << "время конца игры";
        QTest::newRow("solved in no time")
            << WithDailyGame([](QJsonObject& game) { game["timeMs"] = 0; }) << "записано время 0 мс";
        // An open game may have run on after its last move, but its time can't be shorter than
        // that move's own.
        QTest::newRow("open for less time than its moves took")
            << WithFirstGame([](QJsonObject& game) { game["timeMs"] = 5000; }) << "записано время 5000 мс";
        // The date is valid, but the seed is that of the 6th, so the claim to be the puzzle of the
        // 7th fails.
        QTest::newRow("puzzle day of another seed")
            << WithDailyGame([](QJsonObject& game) { game["puzzleDay"] = "2025-12-07"; }) << "задачи дня за 2025-12-07";
        // Just the form 2025-12-06 is taken. This row and the next name the right day in another
        // form and are still refused.
        QTest::newRow("puzzle day with slashes")
            << WithDailyGame([](QJsonObject& game) { game["puzzleDay"] = "2025/12/06"; }) << "«puzzleDay»";
        QTest::newRow("puzzle day with a time")
            << WithDailyGame([](QJsonObject& game) { game["puzzleDay"] = "2025-12-06T00:00:00"; }) << "«puzzleDay»";
        // The seed 5 is within range, but the board shuffled from it is not the start board
        // recorded.
        QTest::newRow("seed of another board")
            << WithFirstGame([](QJsonObject& game) { game["shuffleSeed"] = 5; }) << "не та, что дает код";
        // The game at index 3 has no start board, so there is nothing a seed could be checked
        // against.
        QTest::newRow("seed without a board")
            << WithGame(3, [](QJsonObject& game) { game["shuffleSeed"] = 5; }) << "нет доски после перемешивания";
        // The second move is put at 0 ms, before the first one.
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
        const ImportReading reading = ReadJournalJson(contents, Now);
        QVERIFY2(reading.error.contains(reason), qPrintable(reading.error));
        // One wrong game refuses the whole file; the three good ones beside it are not handed out.
        QVERIFY(reading.games.isEmpty());
    }

    void proofTellsWhatTheMovesDid_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("board");
        QTest::addColumn<QList<TimedMove>>("moves");
        QTest::addColumn<bool>("solved");
        QTest::addColumn<qint64>("counted");
        QTest::addColumn<qint64>("firstMs");
        QTest::addColumn<qint64>("lastMs");
        QList<int> rowShifted = SolvedBoard(3);
        // Turns the middle row, cells 3 to 5, from 3 4 5 into 4 5 3. One cell to the right, or two
        // to the left, puts it in order again.
        std::rotate(rowShifted.begin() + 3, rowShifted.begin() + 4, rowShifted.begin() + 6);
        QTest::newRow("solved by one cell back")
            << 3 << rowShifted << QList<TimedMove>{{2500, {RowRight, 1, 1}, MoveSource::Press}} << true << qint64(1)
            << qint64(2500) << qint64(2500);
        // The first move solves the board and the second spoils it again, so the game is not
        // solved: the board after the last move decides. The count is 2 + 1 = 3 cells.
        QTest::newRow("two cells one way, the same as one the other")
            << 3 << rowShifted
            << QList<TimedMove>{{1000, {RowLeft, 1, 2}, MoveSource::Drag}, {4000, {ColumnUp, 0, 1}, MoveSource::Key}}
            << false << qint64(3) << qint64(1000) << qint64(4000);
        // A proof without moves is still a proof: the board is in order from the start, and both
        // times are 0.
        QTest::newRow("no moves") << 4 << SolvedBoard(4) << QList<TimedMove>{} << true << qint64(0) << qint64(0)
                                  << qint64(0);
    }

    void proofTellsWhatTheMovesDid()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, board);
        QFETCH(QList<TimedMove>, moves);
        const PlayProof proof = ProvePlay(size, board, moves);
        QCOMPARE(proof.error, QString());
        QVERIFY(proof.play);
        // QTEST compares with the column of that name in the current row and needs the same type,
        // hence the casts to qint64 below.
        QTEST(proof.play->solved, "solved");
        QTEST(qint64(proof.play->movesCounted), "counted");
        QTEST(qint64(proof.play->firstMoveMs), "firstMs");
        QTEST(qint64(proof.play->lastMoveMs), "lastMs");
    }

    // A row of the journal is a file anyone may have changed: the replay of a
    // game that cannot be proved plays nothing, whatever it holds.
    void replayRefusesGamesItCannotProve_data()
    {
        QTest::addColumn<JournalGame>("game");
        QTest::addColumn<QString>("reason");
        // Each tile is there once, but a board of size 3 has 9 cells, not 4000.
        QList<int> huge;
        for (int tile = 0; tile < 4000; ++tile)
            huge.append(tile);
        QTest::newRow("a start board of 4000 cells") << GameOnBoard(3, huge, {}) << "не содержит каждую плитку";
        QTest::newRow("a line turned whole")
            << GameOnBoard(3, SolvedBoard(3), {{1000, {RowLeft, 0, 3}, MoveSource::Drag}}) << "ход 1 не подходит";
        // 2^31 - 1 leaves 1 when divided by 3, so by its remainder it would pass for a shift of
        // one cell.
        QTest::newRow("a shift of 2^31 - 1 cells")
            << GameOnBoard(3, SolvedBoard(3), {{1000, {RowLeft, 0, INT32_MAX}, MoveSource::Drag}})
            << "ход 1 не подходит";
        // The moves are counted from 1 in the message, so the one at 4000 ms, coming after 5000
        // ms, is move 2.
        QTest::newRow("times going back") << GameOnBoard(
            3, SolvedBoard(3), {{5000, {RowLeft, 0, 1}, MoveSource::Key}, {4000, {RowLeft, 0, 1}, MoveSource::Key}})
                                          << "ход 2 сделан раньше";
    }

    void replayRefusesGamesItCannotProve()
    {
        QFETCH(JournalGame, game);
        QFETCH(QString, reason);
        const std::optional<QString> wrong = CheckRecordedGame(game);
        QVERIFY(wrong);
        QVERIFY2(wrong->contains(reason), qPrintable(*wrong));
        const GameReplay replay(game);
        // The replay makes the same check itself and keeps the reason, so a caller need not have
        // checked the game before.
        QCOMPARE(replay.Error(), wrong);
        QCOMPARE(replay.MoveCount(), 0);
        // Asking for a move past the end is allowed: a refused game has 0 moves, and its board is
        // shown solved.
        QVERIFY(replay.BoardAfter(1).IsSolved());
    }

    // Spreadsheets take a cell that begins with one of these four signs for a formula. An
    // apostrophe put before it keeps it text.
    void csvCellsStayText_data()
    {
        QTest::addColumn<JournalGame>("game");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        JournalGame game = SolvedRecordedGame(3, 5, 3, 1'765'000'200'000);
        game.pictureNumber.reset();
        for (const QString& path :
             {QStringLiteral("=1+2"), QStringLiteral("+1"), QStringLiteral("-1"), QStringLiteral("@SUM(A1)")}) {
            game.picturePath = path;
            QTest::newRow(qPrintable(QStringLiteral("path ") + path)) << game << 4 << QLatin1Char('\'') + path;
        }
        game.picturePath = QStringLiteral("/home/a=b.png");
        // Just the first character matters, so this path stays as it is, without an apostrophe.
        QTest::newRow("a sign inside the path") << game << 4 << game.picturePath;
        // 2^52 ms is some 142,000 years after 1970, too far for a date with a four-digit year, so
        // the plain number is written.
        game.startMs = std::int64_t(1) << 52;
        game.endMs = game.startMs + game.timeMs;
        QTest::newRow("a start past the year 9999") << game << 0 << QString::number(game.startMs);
        QTest::newRow("an end past the year 9999") << game << 1 << QString::number(*game.endMs);
    }

    void csvCellsStayText()
    {
        QFETCH(JournalGame, game);
        QFETCH(int, field);
        const QStringList lines = QString::fromUtf8(JournalToCsv({game})).split(QStringLiteral("\r\n"));
        // The header, the one game, and the empty piece after the last line break.
        QCOMPARE(lines.size(), 3);
        const QStringList fields = lines[1].split(QLatin1Char(','));
        QCOMPARE(fields.size(), 15);
        QTEST(fields[field], "text");
    }

    void fileOverTheLimitIsRefusedUnread()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.json"));
        WriteFile(path, JournalToJson(SampleGames()));
        // The same file is read without complaint first, so the refusal below comes from its size
        // alone.
        QCOMPARE(ReadJournalFile(path, Now).games, SampleGames());
        QFile file(path);
        // One byte over the limit. The message has to speak of the size and not of the bytes that
        // no longer make good JSON.
        QVERIFY(file.resize(MostImportBytes + 1));
        const ImportReading reading = ReadJournalFile(path, Now);
        QVERIFY2(reading.error.contains(QStringLiteral("больше 64 МБ")), qPrintable(reading.error));
        QVERIFY(reading.games.isEmpty());
    }

    void readingStopsWhenAsked()
    {
        qsizetype told = 0;
        // The import reports how many games are done out of how many, and goes on while this
        // returns true. At the second game it returns false.
        const auto going = [&told](qsizetype done, qsizetype total) {
            told = done;
            return total == 4 && done < 2;
        };
        const ImportReading reading = ReadJournalJson(JournalToJson(SampleGames()), Now, going);
        // The callback is not asked again after its refusal. Stopping gives no games, not even
        // those already read, and counts as no error.
        QCOMPARE(told, 2);
        QVERIFY(reading.stopped);
        QVERIFY(reading.games.isEmpty());
        QCOMPARE(reading.error, QString());
    }

    // An imported game counts as far as its moves prove it: one whose board is
    // unknown is history, and a puzzle of the day only counts for the streak
    // on the day it was solved.
    void importedGamesCountAsFarAsProved_data()
    {
        QTest::addColumn<QList<JournalGame>>("games");
        QTest::addColumn<int>("size");
        QTest::addColumn<std::optional<int>>("bestMoves");
        QTest::addColumn<QList<QDate>>("streakDays");
        const JournalGame proved = SolvedRecordedGame(3, 5, 3, 1'765'000'200'000);
        // Solved with 0 moves in 0 ms, this game would beat any other if it were counted among the
        // bests.
        JournalGame history;
        history.startMs = 1'765'000'300'000;
        history.endMs = history.startMs;
        history.size = 3;
        history.outcome = GameOutcome::Solved;
        QTest::newRow("0 moves in 0 s without a board, beside a proved game")
            << QList<JournalGame>{proved, history} << 3 << std::optional<int>(proved.movesCounted) << QList<QDate>{};
        // With no proved game beside it there is no best at all, and not a best of 0.
        QTest::newRow("0 moves in 0 s without a board, alone")
            << QList<JournalGame>{history} << 3 << std::optional<int>() << QList<QDate>{};
        const JournalGame daily = SampleGames()[0];
        QTest::newRow("puzzle of the day solved on its day")
            << QList<JournalGame>{daily} << 4 << std::optional<int>(daily.movesCounted)
            << QList<QDate>{*daily.puzzleDay};
        // The end is moved a day on as well, so the game stays consistent and import accepts it.
        // Its puzzle day stays, so the best still counts but the streak doesn't.
        JournalGame late = daily;
        late.startMs += 24 * 3600 * 1000;
        *late.endMs += 24 * 3600 * 1000;
        QTest::newRow("puzzle of the day solved the day after")
            << QList<JournalGame>{late} << 4 << std::optional<int>(daily.movesCounted) << QList<QDate>{};
    }

    void importedGamesCountAsFarAsProved()
    {
        QFETCH(QList<JournalGame>, games);
        QFETCH(int, size);
        QFETCH(std::optional<int>, bestMoves);
        QTemporaryDir dir;
        std::unique_ptr<Journal> journal = Journal::Open(dir.filePath(QStringLiteral("journal.sqlite"))).journal;
        const ImportReading reading = ReadJournalJson(JournalToJson(games), Now);
        QCOMPARE(reading.error, QString());
        QVERIFY(journal->AddGames(reading.games));
        QCOMPARE(journal->BestsOf(size, 0).moves, bestMoves);
        const SizeSummary summary = Summarize(size, journal->Statistics()[size]);
        // The number of solved games includes those without a board; the bests leave them out.
        QCOMPARE(summary.solved, games.size());
        QCOMPARE(summary.bestMoves, bestMoves);
        QTEST(journal->SolvedPuzzleDays(), "streakDays");
    }

    void importSkipsGamesAlreadyThere()
    {
        QTemporaryDir dir;
        std::unique_ptr<Journal> journal = Journal::Open(dir.filePath(QStringLiteral("journal.sqlite"))).journal;
        const QList<JournalGame> games = SampleGames();
        QVERIFY(journal->AddGames({games[0], games[3]}));
        const ImportReading reading = ReadJournalJson(JournalToJson(games), Now);
        // Each game comes twice, eight in all, and two are in the journal already. Those two are
        // skipped both times, which makes 4. The other two are added once and skipped once, so 2
        // are added and 6 were already there.
        const std::optional<Journal::Added> added = journal->AddGames(reading.games + reading.games);
        QVERIFY(added);
        QCOMPARE(added->added, 2);
        QCOMPARE(added->alreadyThere, 6);
        // Repeats within one call are noticed as well as those from before, so four rows remain.
        QCOMPARE(journal->AllGames().size(), 4);
    }
};

QTEST_GUILESS_MAIN(TestJournalTransfer)
#include "test_journal_transfer.moc"
