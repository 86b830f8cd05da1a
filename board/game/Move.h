#pragma once

#include "board/game/BoardModel.h"

// One action of the player as data: a whole line shifted `cells` cells one way.
// A margin press or a key push is one cell; a drag of k cells is one Move of k.
struct Move {
    ShiftKind kind = ColumnUp;
    // The column for ColumnUp/ColumnDown, the row for RowLeft/RowRight.
    int line = 0;
    // One or more.
    int cells = 1;

    friend bool operator==(const Move&, const Move&) = default;
};

// The move that takes a board back: the opposite direction, same line and cells.
Move Inverse(const Move& move);

// The one-cell shift, as a margin press makes it, that each cell of `move` stands for.
inline void ShiftOnce(BoardState& state, const Move& move)
{
    state.Shift(move.kind, move.line, move.line);
}

// Applies `move` as `cells` one-cell shifts of the board, `cells` mod N of them
// (counters untouched); nothing for fewer than one cell.
void ApplyMove(BoardState& state, const Move& move);
