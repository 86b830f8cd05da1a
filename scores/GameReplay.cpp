/*
 * Replays a recorded game move by move, to judge whether the record is consistent and to give the
 * board at any point of it. CheckRecordedGame plays the whole game once and compares the final
 * board and count with what was recorded. GameReplay also plays it once, in its constructor, but
 * keeps boards along the way so that later questions need only a short replay. Both go through
 * StartState and Play, so they count moves alike. The constructor tests nothing itself, so the
 * check must come first.
 */
#include "scores/GameReplay.h"

#include "board/Move.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

BoardState StartState(const JournalGame& game)
{
    BoardState state;
    // Reset has to come before the copy: std::copy writes over existing elements and does not make
    // the board larger.
    state.Reset(game.size);
    std::copy(game.startBoard.begin(), game.startBoard.end(), state.Board.begin());
    return state;
}

bool IsPermutation(const QList<int>& board, int size)
{
    // With exactly size * size entries, all in range and none repeated, no tile can be missing, so
    // no separate search for gaps is needed.
    if (board.size() != size * size)
        return false;
    QList<bool> seen(board.size(), false);
    for (const int tile : board) {
        // The range tests stand before seen[tile] because they guard that index.
        if (tile < 0 || tile >= board.size() || seen[tile])
            return false;
        seen[tile] = true;
    }
    return true;
}

void Play(BoardState& state, const Move& move)
{
    ApplyMove(state, move);
    // Counts shifted cells, not moves: one move of 3 cells adds 3.
    state.MoveCount += move.cells;
}

} // namespace

std::optional<QString> CheckRecordedGame(const JournalGame& game)
{
    if (game.size < MinBoardSize || game.size > MaxBoardSize)
        return QCoreApplication::translate("GameReplay", "доски %1×%1 в игре нет").arg(game.size);
    if (game.startBoard.isEmpty()) {
        if (!game.moves.isEmpty())
            return QCoreApplication::translate("GameReplay", "есть ходы, но нет доски после перемешивания");
        return std::nullopt;
    }
    if (!IsPermutation(game.startBoard, game.size))
        return QCoreApplication::translate("GameReplay", "доска после перемешивания не содержит каждую плитку ровно один раз");
    BoardState state = StartState(game);
    for (int index = 0; index < game.moves.size(); ++index) {
        const Move& move = game.moves[index].move;
        // Tested before the move is played, so ApplyMove gets only lines from 0 to size - 1 and at
        // least one cell.
        if (move.line < 0 || move.line >= game.size || move.cells < 1)
            return QCoreApplication::translate("GameReplay", "ход %1 не подходит к доске %2×%2").arg(index + 1).arg(game.size);
        Play(state, move);
    }
    if (state.MoveCount != game.movesCounted)
        return QCoreApplication::translate("GameReplay", "записано ходов: %1, а по списку ходов их %2").arg(game.movesCounted).arg(state.MoveCount);
    if (game.outcome == GameOutcome::Solved && !state.IsSolved())
        return QCoreApplication::translate("GameReplay", "игра записана как собранная, но ее ходы не собирают картинку");
    // An open game is exempt, and so is one that ended without a move, even if its board is
    // solved.
    if (game.outcome != GameOutcome::Solved && game.outcome != GameOutcome::Open && !game.moves.isEmpty()
        && state.IsSolved())
        return QCoreApplication::translate("GameReplay", "ходы собирают картинку, но игра не записана как собранная");
    return std::nullopt;
}

GameReplay::GameReplay(const JournalGame& game) : size_(game.size), moves_(game.moves)
{
    BoardState state = StartState(game);
    checkpoints_.append(state);
    for (int index = 0; index < moves_.size(); ++index) {
        Play(state, moves_[index].move);
        // checkpoints_[k] is the board after k * 32 moves, with the start board at 0. A game of 70
        // moves keeps the boards after 0, 32 and 64.
        if ((index + 1) % CheckpointEvery == 0)
            checkpoints_.append(state);
    }
}

std::int64_t GameReplay::DurationMs() const
{
    return moves_.isEmpty() ? 0 : moves_.back().atMs;
}

BoardState GameReplay::BoardAfter(int done) const
{
    done = std::clamp(done, 0, MoveCount());
    // For done = 70 this takes checkpoint 2, the board after 64 moves, and plays moves 64 to 69.
    // At most 31 moves are replayed.
    const int checkpoint = done / CheckpointEvery;
    BoardState state = checkpoints_[checkpoint];
    for (int index = checkpoint * CheckpointEvery; index < done; ++index)
        Play(state, moves_[index].move);
    return state;
}

int GameReplay::MovesDoneAt(std::int64_t ms) const
{
    // The binary search needs the moves in ascending order of atMs. With moves at 100, 250 and
    // 250, ms = 249 gives 1 and ms = 250 gives 3.
    const auto after = std::upper_bound(moves_.begin(), moves_.end(), ms,
                                        [](std::int64_t at, const TimedMove& timed) { return at < timed.atMs; });
    return int(after - moves_.begin());
}
