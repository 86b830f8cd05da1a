// The import of a journal file: any file is read whole or refused whole, and
// every game it gives is one its moves prove, replays as recorded and comes
// back the same from the game's own export.
#include "scores/journal/GameReplay.h"
#include "scores/journal/JournalTransfer.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

namespace {

// The moment every input is imported at: 17 December 2025, 12:00 UTC.
constexpr std::int64_t Now = 1'765'972'800'000;
constexpr std::int64_t Latest = Now + 24 * 3600 * 1000;

void CheckGame(const JournalGame& game)
{
    FUZZ_CHECK(!CheckRecordedGame(game));
    FUZZ_CHECK(game.startMs >= 0 && game.startMs <= Latest);
    FUZZ_CHECK(!game.endMs || (*game.endMs >= game.startMs && *game.endMs <= Latest));
    FUZZ_CHECK(game.endMs.has_value() == (game.outcome != GameOutcome::Open));
    if (game.startBoard.isEmpty()) {
        FUZZ_CHECK(game.moves.isEmpty() && !game.shuffleSeed && !game.puzzleDay);
        return;
    }
    const GameReplay replay(game);
    FUZZ_CHECK(!replay.Error());
    FUZZ_CHECK(replay.MoveCount() == game.moves.size());
    const BoardState end = replay.BoardAfter(replay.MoveCount());
    FUZZ_CHECK(end.MoveCount == game.movesCounted);
    if (game.outcome == GameOutcome::Solved)
        FUZZ_CHECK(end.IsSolved());
    for (const TimedMove& timed : game.moves)
        FUZZ_CHECK(timed.move.cells >= 1 && timed.move.cells < game.size);
}

} // namespace

int FuzzJournalImport(const uint8_t* data, size_t size)
{
    const QByteArray contents(reinterpret_cast<const char*>(data), qsizetype(size));
    const ImportReading reading = ReadJournalJson(contents, Now);
    FUZZ_CHECK(!reading.stopped);
    if (!reading.error.isEmpty()) {
        FUZZ_CHECK(reading.games.isEmpty());
        return 0;
    }
    for (const JournalGame& game : reading.games)
        CheckGame(game);
    const ImportReading again = ReadJournalJson(JournalToJson(reading.games), Now);
    FUZZ_CHECK(again.error.isEmpty());
    FUZZ_CHECK(again.games == reading.games);
    const QList<QByteArray> lines = JournalToCsv(reading.games).split('\n');
    FUZZ_CHECK(lines.size() >= reading.games.size() + 2);
    return 0;
}
