#pragma once

#include "board/game/Move.h"

#include <array>
#include <optional>
#include <vector>

// What the solver's list of moves looks like as the player makes it, one cell at
// a time, and how far along it the player has come: each hint shows the next step.
class HintPlan {
public:
    // A plan from `board` (the board as it is now) along `moves`.
    void Set(const std::array<int, BoardCells>& board, int boardSize, const std::vector<Move>& moves);
    void Clear();
    // The step to show for `board`: the current step while the player has not
    // made it, the following one once the player has. Nothing when the board has
    // left the plan (or the plan is used up): then a new one must be made.
    std::optional<Move> NextFor(const std::array<int, BoardCells>& board);

private:
    std::vector<Move> steps_;
    size_t next_ = 0;
    // The board before steps_[next_].
    BoardState before_;
};
