#include "board/KeyboardCursor.h"

#include <algorithm>
#include <array>

namespace {

int Wrapped(int value, int boardSize)
{
    const int rest = value % boardSize;
    return rest < 0 ? rest + boardSize : rest;
}

}  // namespace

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
    // The cursor's cell is marked and shifted with the board's own rule, so the
    // cursor can never part from its tile.
    std::array<bool, BoardCells> marks{};
    marks[Cell(boardSize)] = true;
    for (int i = 0; i < move.cells; ++i)
        ShiftCells(marks, boardSize, move.kind, move.line, move.line);
    for (int c = 0; c < boardSize * boardSize; ++c) {
        if (marks[c]) {
            col = c % boardSize;
            row = c / boardSize;
            return;
        }
    }
}
