/*
 * Inverts moves and applies them cell by cell.
 */
#include "board/Move.h"

Move Inverse(const Move& move)
{
    // Indexed by ShiftKind, so keep the enum's order.
    static constexpr ShiftKind opposite[] = {ColumnDown, ColumnUp, RowRight, RowLeft};
    return Move{opposite[move.kind], move.line, move.cells};
}

void ApplyMove(BoardState& state, const Move& move)
{
    for (int i = 0; i < move.cells; ++i)
        ShiftOnce(state, move);
}
