#pragma once

#include "board/BoardModel.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

// What the game shows on the X display, for real-window tests that play it.
namespace GameScreen {

// Copies the game `binary` into `folder` and returns the copy's path, or "". The
// game keeps its best results beside itself, so a copy of its own gives a test a
// results file that no one else writes.
QString CopyOfTheGame(const QString& binary, const QString& folder);

// Built-in picture `id` as the game shows it.
QImage BuiltinPicture(int id);

// The screen's top-left pixel of the board's paint area, or (-1, -1).
QPoint FindPaintArea(const QImage& screen);

// What differs between the screen and `board` laid out in tiles of `picture`, or
// "" when the screen shows exactly that: a paint area of the board's size, framed
// and with the green client area round it, and every cell showing its tile. The
// outer `tileInset` pixels of each tile are left out (a keyboard cursor's frame
// may lie there).
QString BoardMismatch(const QImage& screen, const QImage& picture, const BoardState& board, int tileInset = 0);

// Polls the screen until it shows `board`; returns the last difference seen.
QString WaitForBoard(const QImage& picture, const BoardState& board, int tileInset = 0);

// Opens the "Игра" menu of the main window with a click on its title, the first
// in the menu bar; returns the menu's window or "".
QString OpenGameMenu(const QString& mainWindow);

// Waits for a box and gives it the keyboard; returns its window or "".
QString TakeBox(const QString& title, const QStringList& except = {});

// Goes through the end of a solved game as a player does: confirms the message
// (titled like `mainWindow`, which it is not), gives `playerName` and closes the
// best-results table. Returns what went wrong, or "".
QString PassEndOfGame(const QString& mainWindow, const QString& playerName);

} // namespace GameScreen
