#pragma once

#include "board/game/Move.h"

#include <vector>

// The player's actions in one game, for undo and redo: one entry per action, a
// drag of k cells being one entry of k cells.
class MoveHistory {
public:
    // A new action: whatever could have been redone is gone.
    void Record(const Move& move);
    // The move that takes back the last action (its inverse); the action becomes
    // redoable. Only when CanUndo().
    Move Undo();
    // The action undone last, to be made again. Only when CanRedo().
    Move Redo();
    void Clear();

    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ < moves_.size(); }

private:
    std::vector<Move> moves_;
    // Actions before it are made, from it on undone.
    size_t position_ = 0;
};
