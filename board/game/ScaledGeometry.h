#pragma once

#include "board/game/BoardModel.h"

#include <QSize>

// The board as large as a client area allows: the tiles, the gaps and the margin
// bands grown alike, keeping the picture's proportions. What the board's first
// window leaves round the paint area (5 pixels left and above, a little more
// right and below) stays round it, and the rest of the client area is shared
// evenly on both sides, so the board sits in the middle. A client area of the
// first window's size gives exactly the first window's board. One that cannot
// hold even that board (a full screen smaller than the first window) shrinks
// the tiles, never the margin below 22 pixels nor the gap below one.
BoardGeometry FitGeometry(int pictureWidth, int pictureHeight, int boardSize, const QSize& client);

// The board of `client` as a percentage of the board's first window (100 and up),
// as the window's size is remembered.
int ScalePercent(const BoardGeometry& design, const QSize& client);

// The client area of a window whose board is at `percent` of its first window.
QSize ClientAtPercent(const BoardGeometry& design, int percent);
