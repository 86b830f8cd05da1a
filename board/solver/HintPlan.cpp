/*
 * Splits moves into one-cell steps and follows the player along them by comparing boards,
 * advancing at most one step a call.
 */
#include "board/solver/HintPlan.h"

void HintPlan::Set(const std::array<int, BoardCells>& board, int boardSize, const std::vector<Move>& moves)
{
    steps_.clear();
    for (const Move& move : moves)
        steps_.insert(steps_.end(), move.cells, Move{move.kind, move.line, 1});
    next_ = 0;
    before_.Reset(boardSize);
    before_.Board = board;
}

void HintPlan::Clear()
{
    steps_.clear();
    next_ = 0;
}

std::optional<Move> HintPlan::NextFor(const std::array<int, BoardCells>& board)
{
    if (next_ >= steps_.size())
        return std::nullopt;
    if (board == before_.Board)
        return steps_[next_];
    BoardState after = before_;
    ApplyMove(after, steps_[next_]);
    // Nothing is changed here, so a player who comes back to either expected board picks the plan
    // up again.
    if (board != after.Board)
        return std::nullopt;
    before_ = after;
    if (++next_ >= steps_.size())
        return std::nullopt;
    return steps_[next_];
}
