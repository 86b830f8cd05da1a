/*
 * Keeps one list and a position in it: undo and redo move the position, recording cuts the list
 * there.
 */
#include "board/game/MoveHistory.h"

void MoveHistory::Record(const Move& move)
{
    moves_.resize(position_);
    moves_.push_back(move);
    ++position_;
}

Move MoveHistory::Undo()
{
    return Inverse(moves_.at(--position_));
}

Move MoveHistory::Redo()
{
    return moves_.at(position_++);
}

void MoveHistory::Clear()
{
    moves_.clear();
    position_ = 0;
}
