#pragma once

#include "board/game/BoardModel.h"
#include "scores/journal/JournalGame.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// What a game's moves prove when played from its start board.
struct ProvedPlay {
    bool solved = false;
    // The cells the moves shifted, as the game counts moves.
    std::int64_t movesCounted = 0;
    // When the first and the last move were made, since the start; 0 without moves.
    std::int64_t firstMoveMs = 0;
    std::int64_t lastMoveMs = 0;
};

// The proof itself, or why the moves cannot have been played, in the player's
// language.
struct PlayProof {
    std::optional<ProvedPlay> play;
    QString error;
};

// The latest moment a game keeps, in milliseconds: far beyond any real date or
// game, and still exact in a double, which carries a JSON file's numbers.
constexpr std::int64_t MostGameMs = std::int64_t(1) << 52;

// Plays `moves` on `startBoard` (a size the game builds, every tile once):
// each move on a line of the board, of 1..N−1 cells (the game never records a
// longer shift; a line of N cells turns back on itself), made at
// 0..MostGameMs, no earlier than the one before it. Pure and bounded: each
// move costs at most N − 1 shifts of a line, the counts are 64-bit.
PlayProof ProvePlay(int size, const QList<int>& startBoard, const QList<TimedMove>& moves);

// How far a game's recorded time may be from what its moves' times prove: the
// two clocks read the same moment one after the other, not at once.
constexpr std::int64_t GameClockSlackMs = 1000;

// Why a recorded game cannot be the game it says it was, in the player's
// language, or nothing when it can. With a start board: the moves are proved
// (ProvePlay) and everything else is what they prove: the count of moves, the
// outcome (solved exactly when the moves solve it, unless still open), a time
// no shorter than the moves took (the clock runs from the first move on), an
// end exactly when the game has ended and never before its start, the shuffle's
// seed giving the start board and a puzzle day's seed being that day's. A game
// without a start board (moved in from the old statistics file) is history that
// proves nothing: it has no moves, no seed and no puzzle day.
std::optional<QString> CheckRecordedGame(const JournalGame& game);

// A recorded game played back: the board at any point, from the start board
// and the timed moves. Pure. A game CheckRecordedGame refuses, or one without a
// start board, is not played: the replay has no moves, a solved 3×3 board and
// the reason.
class GameReplay {
public:
    explicit GameReplay(const JournalGame& game);

    // Why the game cannot be played back, or nothing.
    const std::optional<QString>& Error() const { return error_; }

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

    std::optional<QString> error_;
    int size_ = 3;
    QList<TimedMove> moves_;
    QList<BoardState> checkpoints_;
};
