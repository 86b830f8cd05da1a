/*
 * Drives the game window for tests: resets what is stored, finds points on the board from its
 * current geometry, and presses, triggers or moves through the form's own members.
 * FreshWindowSettings has to run before a form is made, as the form takes up its settings when
 * constructed.
 */
#include "tests/app/WindowFixture.h"

#include "app/Form1.h"
#include "board/view/BoardView.h"
#include "platform/store/DataFolders.h"
#include "settings/Settings.h"
#include "shuffles/ShuffleCommands.h"
#include "tests/support/DailySolves.h"

#include <QAction>
#include <QDir>
#include <QTest>

void FreshWindowSettings()
{
    QDir(SettingsFolder()).removeRecursively();
    QDir(WindowsFolder()).removeRecursively();
    // Written after the folders are removed, so that the removal cannot take it away.
    RegWriteString(QStringLiteral("Pelmora"), QStringLiteral("Анимация"), QStringLiteral("0"));
}

bool ShowOnScreen(TForm1& form)
{
    form.show();
    return QTest::qWaitForWindowExposed(&form);
}

QPoint TileMiddle(const TForm1& form, int col, int row)
{
    const BoardGeometry& g = form.PaintBox->Geometry();
    const int n = form.State().BoardSize;
    // Cells are numbered row by row: column 2 of row 1 on a 3 x 3 board is cell 5.
    return {CellLeft(g, n, row * n + col) + g.TileWidth / 2, CellTop(g, n, row * n + col) + g.TileHeight / 2};
}

QPoint AboveColumn(const TForm1& form, int col)
{
    const BoardGeometry& g = form.PaintBox->Geometry();
    // Columns repeat every TileWidth + 1 pixels; with tiles 100 wide, column 2 is pressed at
    // Margin + 203.
    return {Margin + col * (g.TileWidth + 1) + 1, 5};
}

QPoint BelowColumn(const TForm1& form, int col)
{
    const BoardGeometry& g = form.PaintBox->Geometry();
    return {Margin + col * (g.TileWidth + 1) + 1, g.Ey + 2};
}

void PressAboveColumn(TForm1& form, int col)
{
    const QPoint at = AboveColumn(form, col);
    // Calls the handler directly, not through the event queue, so the press is handled before this
    // returns.
    form.PaintBox1MouseDown(Qt::LeftButton, at.x(), at.y());
}

void PressBelowColumn(TForm1& form, int col)
{
    const QPoint at = BelowColumn(form, col);
    form.PaintBox1MouseDown(Qt::LeftButton, at.x(), at.y());
}

BoardState BoardAfter(const BoardState& start, const QList<Move>& moves)
{
    // Moves are made on a copy, so a test can still compare with its start.
    BoardState board = start;
    for (const Move& move : moves)
        ApplyMove(board, move);
    return board;
}

BoardState BoardAfter(int n, const QList<Move>& moves)
{
    BoardState board;
    board.Reset(n);
    return BoardAfter(board, moves);
}

void LeaveTheGame(TForm1& form, int command)
{
    // trigger() does nothing on a disabled action, so the command must be available at the time.
    switch (command) {
    case 0:
        form.N2->trigger();
        break;
    case 1:
        form.N3->trigger();
        break;
    case 2:
        form.N551->trigger();
        break;
    default:
        form.N21->trigger();
        break;
    }
}

void SolveTheDailyPuzzle(TForm1& form, int paceMs)
{
    ShuffleCommands::PlayDailyPuzzle(form);
    // A failed QVERIFY returns from this helper only; the calling test goes on unless it checks
    // for the failure.
    QVERIFY(form.PuzzleDay().has_value());
    const QList<TimedMove> solution = DailySolveMoves(*form.PuzzleDay(), form.State().BoardSize);
    QVERIFY(solution.size() > 1);
    for (qsizetype index = 0; index < solution.size(); ++index) {
        // The wait falls between moves, not before the first: 5 moves at 20 ms wait 4 times, at
        // least 80 ms.
        if (index > 0 && paceMs > 0)
            QTest::qWait(paceMs);
        form.MakeMove(solution[index].move);
    }
    QVERIFY(form.State().IsSolved());
    QVERIFY(!form.State().InGame);
}
