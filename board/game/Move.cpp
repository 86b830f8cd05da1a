#include "board/game/Move.h"

Move Inverse(const Move& move)
{
    static constexpr ShiftKind opposite[] = {ColumnDown, ColumnUp, RowRight, RowLeft};
    return Move{opposite[move.kind], move.line, move.cells};
}

void ApplyMove(BoardState& state, const Move& move)
{
    // A line of N cells is back where it was after N shifts: a long drag or a
    // count from a file costs at most N − 1 of them.
    if (move.cells < 1 || state.BoardSize < 1)
        return;
    const int shifts = move.cells % state.BoardSize;
    for (int i = 0; i < shifts; ++i)
        ShiftOnce(state, move);
}
