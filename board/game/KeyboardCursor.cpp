#include "board/game/KeyboardCursor.h"

#include <algorithm>

namespace {

int Wrapped(int value, int boardSize)
{
    const int rest = value % boardSize;
    return rest < 0 ? rest + boardSize : rest;
}

} // namespace

void KeyboardCursor::Step(int dx, int dy, int boardSize)
{
    col = Wrapped(col + dx, boardSize);
    row = Wrapped(row + dy, boardSize);
}

void KeyboardCursor::StayOnBoard(int boardSize)
{
    col = std::clamp(col, 0, boardSize - 1);
    row = std::clamp(row, 0, boardSize - 1);
}

void KeyboardCursor::Follow(const Move& move, int boardSize)
{
    // A solved board makes the same move, so the cursor can never part from its tile.
    BoardState board;
    board.Reset(boardSize);
    ApplyMove(board, move);
    const int tile = Cell(boardSize);
    for (int c = 0; c <= board.LastCell; ++c) {
        if (board.Board[c] == tile) {
            col = c % boardSize;
            row = c / boardSize;
            return;
        }
    }
}
