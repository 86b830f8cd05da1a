#pragma once

#include "board/game/BoardModel.h"
#include "board/game/MoveHistory.h"
#include "board/game/TimedMove.h"

#include <QList>

#include <cstdint>
#include <functional>
#include <optional>

// What one move did to the game.
struct MoveResult {
    // Moves it counted: one per cell shifted in a game, none outside one.
    int counted = 0;
    // It solved the board of a game in progress, which is then over.
    bool solved = false;
};

// A move made by undo or redo, and what it did.
struct MadeMove {
    Move move;
    MoveResult result;
};

// One game's rules, without a window: the board, whether a game is in progress,
// its count, the undo history, whether a hint helped, and every move of the
// game with its time and what made it. The game window, its input and a replay
// drive it and draw what it answers. Pure.
class GameSession {
public:
    // Milliseconds of a steady clock; the moves' times are measured on it.
    using Clock = std::function<std::int64_t()>;
    explicit GameSession(Clock clock);

    // The board and its counters. The shuffle shifts the board through here.
    BoardState& State() { return state_; }
    const BoardState& State() const { return state_; }

    // A solved board of the current size, no undo history; whether a game is in
    // progress is the caller's to end first (Stop).
    void NewBoard();
    // The board as shuffled now becomes a game: counted from 0, no hint yet, no
    // moves, its start board and start time kept.
    void Start();
    // The game in progress ends unsolved.
    void Stop();

    // A player's action: a new entry of the undo history, each cell shifted
    // counted in a game.
    MoveResult Play(const Move& move, MoveSource source);
    // The last action taken back, or made again: counted like the player's own
    // shifts, but no new action. Nothing when there is none.
    std::optional<MadeMove> Undo();
    std::optional<MadeMove> Redo();
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }

    // A hint was shown: a game in progress is marked as helped. Its result goes
    // into the statistics marked so, and never into the best results.
    void HintShown();
    bool HintUsed() const { return hintUsed_; }

    // The game's board right after the shuffle, cell by cell, and its moves,
    // timed from Start(); those of the last game once it is over.
    const QList<int>& StartBoard() const { return startBoard_; }
    const QList<TimedMove>& Moves() const { return moves_; }
    // Since Start(), on the session's clock.
    std::int64_t ElapsedMs() const { return clock_() - startMs_; }

private:
    MoveResult Apply(const Move& move, MoveSource source);

    Clock clock_;
    BoardState state_;
    MoveHistory history_;
    bool hintUsed_ = false;
    QList<int> startBoard_;
    std::int64_t startMs_ = 0;
    QList<TimedMove> moves_;
};
