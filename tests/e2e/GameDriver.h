#pragma once

#include "board/game/BoardModel.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <vector>

// Plays the real game in its window on the X display, as a player would: the
// board seen on the screen, margin presses, the menu and the end-of-game boxes.
// The functions fail the running test when the game does not answer; callers
// check QTest::currentTestFailed() after the void ones.
namespace GameDriver {

inline const QString MainTitle = QStringLiteral("Пельмора");
// The class of every window of the program; its menus have no title.
inline const QString Program = QStringLiteral("pelmora");
inline const QString NameBoxTitle = QStringLiteral("Кромбель");
inline const QString ResultsTitle = QStringLiteral("BestUser");
inline constexpr int WaitMs = 20000;

struct Shift {
    int kind;
    int col;
    int row;
};

Shift Inverse(const Shift& shift);

// The middle of the margin band whose press asks for `shift`, in paint-area pixels.
QPoint PressPoint(const BoardGeometry& g, int boardSize, const Shift& shift);

QImage BuiltinPicture(int id);

// The screen's top-left pixel of the board's paint area, or (-1, -1).
QPoint FindPaintArea(const QImage& screen);

// What differs between the screen and `board` laid out in tiles of `picture`, or
// "" when the screen shows exactly that: a paint area of the board's size, framed
// and with the green client area round it, and every cell showing its tile.
// The outer `tileInset` pixels of each tile are left out (a keyboard cursor's
// frame may lie there).
QString BoardMismatch(const QImage& screen, const QImage& picture, const BoardState& board, int tileInset = 0);

// Asks `mismatch` again and again until it finds no difference or WaitMs have
// passed; returns the last difference it found, or "".
QString WaitForNoMismatch(const std::function<QString()>& mismatch);

// Polls the screen until it shows `board`; returns the last difference seen.
QString WaitForBoard(const QImage& picture, const BoardState& board, int tileInset = 0);

// Opens the "Игра" menu of `mainWindow` with a click on its title, the first in
// the menu bar; returns the menu's window or "".
QString OpenGameMenu(const QString& mainWindow);

BoardState SolvedBoard(int boardSize);

// The shuffle that Start makes at `level` when the game runs with this
// PELMORA_TEST_SEED; `board` becomes the board it leaves.
std::vector<Shift> KnownShuffle(int level, const QByteArray& seed, BoardState& board);

// The presses that solve `board`, left by `shuffle`, with a counted move: the
// shuffle undone from its last shift back, or a move and its undoing when the
// shuffle left the board solved.
std::vector<Shift> PressesToSolve(const std::vector<Shift>& shuffle, const BoardState& board);

// Makes the presses in the window showing `picture` at the board's size up to the
// first that solves `board`, watching the screen after each one before it (the
// message box of a solved game would cover the board). Returns the moves made.
int Play(const QImage& picture, BoardState& board, const std::vector<Shift>& presses);

// The game as a process with its main window.
class GameProcess {
public:
    // Starts `program` with `env` and `arguments`; fails the test when its window,
    // titled `title`, does not appear.
    void Start(const QString& program, const QProcessEnvironment& env, const QStringList& arguments = {},
               const QString& title = MainTitle);
    // Ends the program with its own Exit shortcut.
    void Exit();
    // Ends the program from outside, as the system does at logout.
    void Stop();
    // Opens the "Игра" menu with a click on its title, the first in the menu bar;
    // returns the menu's window.
    QString OpenGameMenu();
    // Opens the "Рисунок" menu, the second in the menu bar, on its first item.
    QString OpenPictureMenu();
    const QString& Window() const { return window_; }

private:
    QProcess process_;
    QString window_;
};

// `env` with the game's shuffles made from `seed`, as only a test build allows.
QProcessEnvironment WithSeed(QProcessEnvironment env, const QByteArray& seed);

// A player of the test's own: fresh folders, and a copy of the program. The
// program keeps its best results beside itself, so the copy's results file is
// one that no other test writes.
class PrivateGame {
public:
    // Makes the folders and the copy of `program`; fails the running test when
    // it cannot.
    void Prepare(const QString& program);
    const QString& Program() const { return program_; }
    // The folder under which the player's XDG folders lie.
    QString Home() const { return home_.path(); }
    QString HomeFile(const QString& name) const { return home_.filePath(name); }
    // The best-results file beside the copy.
    QString ResultsPath() const { return programDir_.filePath(QStringLiteral("pelmora.ini")); }

private:
    QTemporaryDir home_;
    QTemporaryDir programDir_;
    QString program_;
};

// Presses `key` `times` times.
void Press(const QString& key, int times);

// Waits for a box and gives it the keyboard; returns its window or "".
QString TakeBox(const QString& title, const QStringList& except = {});

// Answers the end of a solved game: OK to the message, `name` in the name box,
// "Закрыть" on the best-results table.
void FinishGame(const QString& mainWindow, const QString& name);

} // namespace GameDriver
