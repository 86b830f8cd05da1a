#pragma once

#include "board/game/Move.h"

// The tile that the keyboard acts on: shown as a frame round it, moved by the
// arrow keys, and carried along when a shift moves its tile.
struct KeyboardCursor {
    int col = 0;
    int row = 0;
    // Hidden until the player first uses a cursor key, and again after a margin press.
    bool visible = false;

    int Cell(int boardSize) const { return row * boardSize + col; }
    // One step per unit of dx and dy, wrapping round at the edges of the board.
    void Step(int dx, int dy, int boardSize);
    // Keeps its place on a board that has become smaller, or moves to its nearest edge.
    void StayOnBoard(int boardSize);
    // Stays on its tile when `move` shifts it, by the rule that shifts the board.
    void Follow(const Move& move, int boardSize);
};
