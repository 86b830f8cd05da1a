#pragma once

#include "board/BoardModel.h"
#include "scores/JournalGame.h"

#include <QList>
#include <QString>

#include <optional>

// Why a recorded game cannot be the game it says it was, in the player's
// language, or nothing when it can: a board size the game builds, a start
// board that holds every tile once, moves on lines of that board, a count of
// moves equal to the cells the moves shifted, and moves that take the start
// board to the outcome (solved for a solved game; not solved for a game
// stopped or left after a move). A game without a start board (moved in from
// the old statistics file) has nothing to check but its size and must have no
// moves.
std::optional<QString> CheckRecordedGame(const JournalGame& game);

// A recorded game played back: the board at any point, from the start board
// and the timed moves. Pure. Only for a game CheckRecordedGame accepts with a
// start board.
class GameReplay {
public:
    explicit GameReplay(const JournalGame& game);

    int Size() const { return size_; }
    // The recorded moves, N of them.
    int MoveCount() const { return int(moves_.size()); }
    const TimedMove& MoveAt(int index) const { return moves_[index]; }
    // When the last move was made, since the start; 0 without moves.
    std::int64_t DurationMs() const;

    // The board after the first `done` moves (0..N), its move count the cells
    // shifted by them.
    BoardState BoardAfter(int done) const;
    // How many moves were made at `ms` since the start (a move made exactly
    // then included).
    int MovesDoneAt(std::int64_t ms) const;

private:
    // A board every this many moves, so no point is far from one.
    static constexpr int CheckpointEvery = 32;

    int size_ = 3;
    QList<TimedMove> moves_;
    QList<BoardState> checkpoints_;
};
