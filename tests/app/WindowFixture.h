#pragma once

#include "board/game/BoardModel.h"
#include "board/game/Move.h"

#include <QList>
#include <QPoint>

class TForm1;

// What the tests of the game window share: a fresh player's settings, the
// window shown, and the places on its board where a player presses.

// A player's first start: no settings and no window places stored, and the
// slides off, so that every move is on the board at once.
void FreshWindowSettings();

// Shows the window; whether it came on the screen.
bool ShowOnScreen(TForm1& form);

// The middle of the tile in column `col` and row `row`, in paint-area pixels.
QPoint TileMiddle(const TForm1& form, int col, int row);

// Where a press in the top or bottom margin shifts column `col`, in paint-area pixels.
QPoint AboveColumn(const TForm1& form, int col);
QPoint BelowColumn(const TForm1& form, int col);

// A press of the left button there, as the board hands it to the window.
void PressAboveColumn(TForm1& form, int col);
void PressBelowColumn(TForm1& form, int col);

// One of the commands that leave a game in play: 0 "Старт", 1 "Стоп", 2 the
// 5 x 5 board, 3 (and above) the second built-in picture.
void LeaveTheGame(TForm1& form, int command);

// The board as it is after `moves` from `start`, or from the solved board of size `n`.
BoardState BoardAfter(const BoardState& start, const QList<Move>& moves);
BoardState BoardAfter(int n, const QList<Move>& moves);

// Plays today's puzzle of the day at the window's size and solves it, the
// day's shuffle taken back, a move every `paceMs` (all at once when 0).
void SolveTheDailyPuzzle(TForm1& form, int paceMs = 0);
