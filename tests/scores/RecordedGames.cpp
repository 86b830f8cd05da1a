#include "tests/scores/RecordedGames.h"

#include "board/game/BoardModel.h"
#include "board/shuffle/SeededShuffle.h"

#include <random>

namespace {

// Solves `game` from its start board by taking `shuffle` back, the last move first.
void TakeBack(JournalGame& game, const QList<Move>& shuffle)
{
    for (qsizetype index = shuffle.size() - 1; index >= 0; --index) {
        const Move back = Inverse(shuffle[index]);
        const int made = int(game.moves.size());
        game.moves.append({(made + 1) * 1000, back, MoveSource(made % MoveSourceCount)});
        game.movesCounted += back.cells;
    }
    game.outcome = GameOutcome::Solved;
    game.timeMs = game.moves.back().atMs;
    game.endMs = game.startMs + game.timeMs;
}

} // namespace

JournalGame SolvedRecordedGame(int size, int shuffles, unsigned seed, std::int64_t startMs)
{
    std::mt19937 random(seed);
    BoardState state;
    state.Reset(size);
    QList<Move> shuffle;
    while (shuffle.size() < shuffles || state.IsSolved()) {
        const Move move{ShiftKind(random() % 4), int(random() % unsigned(size)), int(1 + random() % 2)};
        ApplyMove(state, move);
        shuffle.append(move);
    }
    JournalGame game;
    game.startMs = startMs;
    game.size = size;
    game.pictureNumber = 1 + int(seed % 5);
    game.startBoard = QList<int>(state.Board.begin(), state.Board.begin() + size * size);
    TakeBack(game, shuffle);
    return game;
}

JournalGame SeededRecordedGame(int size, std::uint64_t seed, std::int64_t startMs)
{
    QList<Move> shuffle;
    ShuffleRandom random(seed);
    Putanica(size, random, [&shuffle](int kind, int col, int row) {
        if (kind >= ColumnUp && kind <= RowRight)
            shuffle.append({ShiftKind(kind), kind == ColumnUp || kind == ColumnDown ? col : row, 1});
    });
    JournalGame game;
    game.startMs = startMs;
    game.size = size;
    game.pictureNumber = 1 + int(seed % 5);
    game.startBoard = SeededStartBoard(size, seed);
    game.shuffleSeed = seed;
    TakeBack(game, shuffle);
    return game;
}

JournalGame AtStart(JournalGame game)
{
    game.endMs.reset();
    game.outcome = GameOutcome::Open;
    game.moves.clear();
    game.movesCounted = 0;
    game.timeMs = 0;
    return game;
}
