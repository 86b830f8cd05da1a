/*
 * Checks the rules of the tile board: how a shift cycles one row or column, how a move of several
 * cells and its inverse follow from single shifts, which sizes and lines are refused, how the
 * shuffle draws its steps, and which margin pixels count as a press. Tests of shifts start either
 * from the solved board, where the expected layout can be written out by hand, or from a
 * repeatable scramble. The shuffle takes its random source and a callback for its steps, so a test
 * can script the draws and record or apply what comes out. Every test makes its own board or
 * geometry, so none relies on another having run.
 */
#include "board/game/BoardModel.h"
#include "board/game/Move.h"
#include "board/shuffle/SeededShuffle.h"
#include "platform/AppError.h"
#include "tests/support/ScriptedRandom.h"

#include <QTest>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using Cells = std::vector<int>;

Cells CellsOf(const BoardState& state)
{
    // LastCell is the index of the last cell in use, not a count, hence the + 1: a 3×3 board has
    // LastCell 8 and gives nine cells. The array's spare cells are left out of comparisons made
    // through this copy.
    return Cells(state.Board.begin(), state.Board.begin() + state.LastCell + 1);
}

// A board of size n scrambled by a fixed sequence of shifts, so identities are
// checked on a board that is not the solved one.
BoardState Scrambled(int n)
{
    BoardState state;
    state.Reset(n);
    // The seed is constant and mt19937's output is fixed by the standard, so a failure comes back
    // on the next run with the same board.
    std::mt19937 engine(1234);
    for (int step = 0; step < 40; ++step)
        state.Shift(int(engine() % 4), int(engine() % n), int(engine() % n));
    return state;
}

// One call of the shuffle's callback, kept for checking afterwards. The fields stand in the
// callback's argument order because the steps are filled in by position.
struct Step {
    int kind;
    int col;
    int row;
};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row. The QFETCH names and
// types there must match the columns added here.
class TestBoardModel : public QObject {
    Q_OBJECT

private slots:
    void shiftWorkedExamples_data();
    void shiftWorkedExamples();
    void shiftNTimesRestores_data();
    void shiftNTimesRestores();
    void oppositeShiftsRestore_data();
    void oppositeShiftsRestore();
    void moveIsCellsShiftsAndInverseUndoesIt_data();
    void moveIsCellsShiftsAndInverseUndoesIt();
    void unknownKindOrLineMovesNothing_data();
    void unknownKindOrLineMovesNothing();
    void spareCellsStayUntouched();
    void resetBuildsSolvedBoardAndKeepsCounters();
    void resetRefusesSizesThatDoNotFit_data();
    void resetRefusesSizesThatDoNotFit();
    void solvedTest();
    void shuffleDrawsKindColumnRowPerStep();
    void shuffleKindWeights();
    void shuffleWithTheGameGeneratorKeepsAPermutation();
    void geometry_data();
    void geometry();
    void cellCorners();
    void hitTest_data();
    void hitTest();
};

void TestBoardModel::shiftWorkedExamples_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("expected");
    // Cells are numbered row by row, so column 1 of a 3×3 board is cells 1, 4 and 7. Shifted up,
    // cell 1 takes tile 4, cell 4 takes tile 7, and tile 1 wraps round to cell 7.
    QTest::newRow("column 1 up") << int(ColumnUp) << 1 << 0 << QList<int>{0, 4, 2, 3, 7, 5, 6, 1, 8};
    QTest::newRow("column 1 down") << int(ColumnDown) << 1 << 0 << QList<int>{0, 7, 2, 3, 1, 5, 6, 4, 8};
    QTest::newRow("row 2 left") << int(RowLeft) << 0 << 2 << QList<int>{0, 1, 2, 3, 4, 5, 7, 8, 6};
    QTest::newRow("row 2 right") << int(RowRight) << 0 << 2 << QList<int>{0, 1, 2, 3, 4, 5, 8, 6, 7};
    // The index that the kind does not use is given a value other than 0, so that a shift mixing
    // up column and row would move the wrong line and show in the expected cells.
    QTest::newRow("column 0 up ignores the row") << int(ColumnUp) << 0 << 2 << QList<int>{3, 1, 2, 6, 4, 5, 0, 7, 8};
    QTest::newRow("row 0 right ignores the column") << int(RowRight) << 2 << 0 << QList<int>{2, 0, 1, 3, 4, 5, 6, 7, 8};
}

void TestBoardModel::shiftWorkedExamples()
{
    QFETCH(int, kind);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QList<int>, expected);
    BoardState state;
    state.Reset(3);
    state.Shift(kind, col, row);
    QCOMPARE(QList<int>(state.Board.begin(), state.Board.begin() + 9), expected);
}

void TestBoardModel::shiftNTimesRestores_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("line");
    // The sizes run from a single cell to 14, the largest that Reset is shown to take here. The
    // first, middle and last lines coincide on small boards: at size 2 they are 0, 1 and 1.
    for (int n : {1, 2, 3, 5, 9, 14}) {
        for (int kind = ColumnUp; kind <= RowRight; ++kind) {
            for (int line : {0, n / 2, n - 1})
                QTest::addRow("N=%d kind %d line %d", n, kind, line) << n << kind << line;
        }
    }
}

void TestBoardModel::shiftNTimesRestores()
{
    QFETCH(int, n);
    QFETCH(int, kind);
    QFETCH(int, line);
    BoardState state = Scrambled(n);
    const Cells before = CellsOf(state);
    for (int k = 1; k <= n; ++k) {
        // The line goes in as both column and row, so the same call serves every kind whichever of
        // the two it reads.
        state.Shift(kind, line, line);
        // Without this check a shift that does nothing would pass. All tiles differ, so the line
        // can look as before only after a full turn; at size 1 the first shift is already that
        // turn, and only the final comparison applies.
        if (k < n)
            QVERIFY(CellsOf(state) != before);
    }
    QCOMPARE(CellsOf(state), before);
}

void TestBoardModel::oppositeShiftsRestore_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // Size 1 is left out because a shift there changes nothing, and the test requires the first
    // shift to be visible.
    for (int n : {2, 3, 4, 9}) {
        QTest::addRow("N=%d up then down", n) << n << int(ColumnUp) << int(ColumnDown);
        QTest::addRow("N=%d down then up", n) << n << int(ColumnDown) << int(ColumnUp);
        QTest::addRow("N=%d left then right", n) << n << int(RowLeft) << int(RowRight);
        QTest::addRow("N=%d right then left", n) << n << int(RowRight) << int(RowLeft);
    }
}

void TestBoardModel::oppositeShiftsRestore()
{
    QFETCH(int, n);
    QFETCH(int, first);
    QFETCH(int, second);
    for (int line = 0; line < n; ++line) {
        BoardState state = Scrambled(n);
        const Cells before = CellsOf(state);
        state.Shift(first, line, line);
        QVERIFY(CellsOf(state) != before);
        state.Shift(second, line, line);
        QCOMPARE(CellsOf(state), before);
    }
}

void TestBoardModel::moveIsCellsShiftsAndInverseUndoesIt_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("cells");
    QTest::newRow("3x3 column up 1") << 3 << int(ColumnUp) << 0 << 1;
    QTest::newRow("4x4 column down 3") << 4 << int(ColumnDown) << 3 << 3;
    QTest::newRow("5x5 row left 2") << 5 << int(RowLeft) << 2 << 2;
    // Eleven cells on a line of nine is one full turn and two cells more, so the tiles end where a
    // move of two would put them.
    QTest::newRow("9x9 row right 11 (more than N)") << 9 << int(RowRight) << 8 << 11;
}

void TestBoardModel::moveIsCellsShiftsAndInverseUndoesIt()
{
    QFETCH(int, n);
    QFETCH(int, kind);
    QFETCH(int, line);
    QFETCH(int, cells);
    const Move move{ShiftKind(kind), line, cells};
    BoardState byMove = Scrambled(n);
    const Cells before = CellsOf(byMove);
    // Copied before the move is applied, so both boards start from the same cells and the same
    // MoveCount. The counters are compared as well as the tiles: a move must count as its single
    // shifts do.
    BoardState byShifts = byMove;
    ApplyMove(byMove, move);
    for (int i = 0; i < cells; ++i)
        byShifts.Shift(kind, line, line);
    QCOMPARE(CellsOf(byMove), CellsOf(byShifts));
    QCOMPARE(byMove.MoveCount, byShifts.MoveCount);
    ApplyMove(byMove, Inverse(move));
    QCOMPARE(CellsOf(byMove), before);
    QCOMPARE(Inverse(Inverse(move)), move);
}

void TestBoardModel::unknownKindOrLineMovesNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::newRow("kind -1") << -1 << 1 << 1;
    QTest::newRow("kind 4") << 4 << 1 << 1;
    QTest::newRow("kind 1000") << 1000 << 0 << 0;
    QTest::newRow("column -1 up") << int(ColumnUp) << -1 << 0;
    // Column 4 of a 4×4 board is one past the end. Taken as a plain offset it would name cell 4,
    // the start of row 1, and disturb tiles that are in use.
    QTest::newRow("column N down") << int(ColumnDown) << 4 << 0;
    QTest::newRow("column far out up") << int(ColumnUp) << 500 << 0;
    QTest::newRow("row -1 left") << int(RowLeft) << 0 << -1;
    QTest::newRow("row N right") << int(RowRight) << 0 << 4;
    QTest::newRow("row far out left") << int(RowLeft) << 0 << 100;
}

void TestBoardModel::unknownKindOrLineMovesNothing()
{
    QFETCH(int, kind);
    QFETCH(int, col);
    QFETCH(int, row);
    BoardState state = Scrambled(4);
    // The whole array is kept, not just the cells in use: row 4 of a 4×4 board would be cells 16
    // to 19, past LastCell, where a comparison through CellsOf would see no change.
    const auto before = state.Board;
    state.Shift(kind, col, row);
    QCOMPARE(state.Board, before);
}

void TestBoardModel::spareCellsStayUntouched()
{
    // A 9×9 board uses cells 0 to 80. The cells from 81 on must still hold their own index after
    // the forty shifts of the scramble.
    BoardState state = Scrambled(9);
    for (int c = 81; c < BoardCells; ++c)
        QCOMPARE(state.Board[c], c);
}

void TestBoardModel::resetBuildsSolvedBoardAndKeepsCounters()
{
    // Starts from a smaller, scrambled board, so Reset has both to restore the order and to fill
    // cells 9 to 15, which the 3×3 board did not use.
    BoardState state = Scrambled(3);
    state.MoveCount = 12;
    state.InGame = true;
    state.Reset(4);
    QCOMPARE(state.BoardSize, 4);
    QCOMPARE(state.LastCell, 15);
    QVERIFY(state.IsSolved());
    for (int c = 0; c <= state.LastCell; ++c)
        QCOMPARE(state.Board[c], c);
    // Reset renews the size and the tiles only. A caller that starts a new game has to set
    // MoveCount and InGame itself.
    QCOMPARE(state.MoveCount, 12);
    QCOMPARE(state.InGame, true);

    state.Reset(14);
    QCOMPARE(state.LastCell, 195);
    QVERIFY(state.IsSolved());
}

void TestBoardModel::resetRefusesSizesThatDoNotFit_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("0") << 0;
    QTest::newRow("-3") << -3;
    // The board is square, so 15 would need 225 cells.
    QTest::newRow("15") << 15;
    QTest::newRow("1000") << 1000;
}

void TestBoardModel::resetRefusesSizesThatDoNotFit()
{
    QFETCH(int, size);
    BoardState state;
    state.Reset(5);
    // The refusal must come before anything is written: afterwards the board still has size 5 and
    // LastCell 24, so a caller that catches the error keeps a usable state.
    QVERIFY_THROWS_EXCEPTION(AppError, state.Reset(size));
    QCOMPARE(state.BoardSize, 5);
    QCOMPARE(state.LastCell, 24);
}

void TestBoardModel::solvedTest()
{
    BoardState state;
    state.Reset(3);
    QVERIFY(state.IsSolved());
    state.Shift(RowLeft, 0, 1);
    QVERIFY(!state.IsSolved());
    state.Shift(RowRight, 0, 1);
    QVERIFY(state.IsSolved());
    // Only the cells in use count.
    state.Board[50] = 7;
    QVERIFY(state.IsSolved());
}

void TestBoardModel::shuffleDrawsKindColumnRowPerStep()
{
    // r, column, row for each step; r runs through all ten values.
    ScriptedRandom random({0, 2, 1, 9, 0, 2, 2, 1, 1, 5, 2, 0, 8, 1, 2, 3, 0, 0, 4, 1, 1, 6, 2, 2, 7, 0, 1, 1, 2, 0});
    std::vector<Step> steps;
    // Size 3 gives ten steps per unit of size, 30 in all, with three draws each. The script's 30
    // values cover the first ten steps, and the kinds are checked on those; the order and bounds
    // of the draws are checked on all 30.
    Putanica(3, random, [&steps](int kind, int col, int row) { steps.push_back({kind, col, row}); });

    QCOMPARE(int(steps.size()), 30);
    QCOMPARE(random.calls.size(), 1 + 90);
    QCOMPARE(random.calls.first(), QStringLiteral("reseed"));
    for (int step = 0; step < 30; ++step) {
        // Call 0 is the reseed, so the draws of a step start at 1 + 3 * step: the kind out of ten,
        // then the column, then the row. Swapping the last two would leave this log the same,
        // which is why the first steps' values are checked below.
        QCOMPARE(random.calls[1 + 3 * step], QStringLiteral("below 10"));
        QCOMPARE(random.calls[2 + 3 * step], QStringLiteral("below 3"));
        QCOMPARE(random.calls[3 + 3 * step], QStringLiteral("below 3"));
    }
    // Read by r, the table says that 0 and 1 give ColumnUp, 2 to 4 RowLeft, 5 to 8 RowRight, and 9
    // ColumnDown.
    const int expectedKinds[10] = {int(ColumnUp), int(ColumnDown), int(RowLeft),  int(RowRight), int(RowRight),
                                   int(RowLeft),  int(RowLeft),    int(RowRight), int(RowRight), int(ColumnUp)};
    // The scripted r values of the ten steps: 0, 9, 2, 5, 8, 3, 4, 6, 7, 1.
    for (int step = 0; step < 10; ++step)
        QCOMPARE(steps[step].kind, expectedKinds[step]);
    QCOMPARE(steps[0].col, 2);
    QCOMPARE(steps[0].row, 1);
    QCOMPARE(steps[1].col, 0);
    QCOMPARE(steps[1].row, 2);

    ScriptedRandom nine({0});
    int count = 0;
    Putanica(9, nine, [&count](int, int, int) { ++count; });
    QCOMPARE(count, 90);
    QCOMPARE(nine.calls.size(), 1 + 270);
    QCOMPARE(nine.calls[2], QStringLiteral("below 9"));
}

void TestBoardModel::shuffleKindWeights()
{
    // Each r of 0..9 once: the kinds come out 2, 1, 3 and 4 times.
    QList<int> script;
    for (int r = 0; r < 10; ++r)
        script << r << 0 << 0;
    ScriptedRandom random(script);
    int perKind[4] = {0, 0, 0, 0};
    // Size 1 makes exactly ten steps, so each r is used once, and column and row can only be 0.
    Putanica(1, random, [&perKind](int kind, int, int) { ++perKind[kind]; });
    QCOMPARE(perKind[ColumnUp], 2);
    QCOMPARE(perKind[ColumnDown], 1);
    QCOMPARE(perKind[RowLeft], 3);
    QCOMPARE(perKind[RowRight], 4);
}

void TestBoardModel::shuffleWithTheGameGeneratorKeepsAPermutation()
{
    for (int n = 3; n <= 9; ++n) {
        // The seed is fresh, so the steps differ from run to run. Only what must hold for any seed
        // is checked: the ranges, the number of steps and the set of tiles.
        ShuffleRandom random(FreshShuffleSeed());
        BoardState state;
        state.Reset(n);
        int steps = 0;
        Putanica(n, random, [&](int kind, int col, int row) {
            // A failed QVERIFY returns from the callback, not from the test. That step is then
            // neither applied nor counted, and the step total below falls short too.
            QVERIFY(kind >= ColumnUp && kind <= RowRight);
            QVERIFY(col >= 0 && col < n);
            QVERIFY(row >= 0 && row < n);
            state.Shift(kind, col, row);
            ++steps;
        });
        QCOMPARE(steps, 10 * n);
        // Shifts only move tiles about, so the sorted cells must be 0 to LastCell again; a lost or
        // doubled tile breaks the run.
        Cells sorted = CellsOf(state);
        std::sort(sorted.begin(), sorted.end());
        for (int c = 0; c <= state.LastCell; ++c)
            QCOMPARE(sorted[c], c);
    }
}

void TestBoardModel::geometry_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("expected"); // tile w, h, paint w, h, Ex, Ey, window w, h
    // Tile sizes are rounded down: 272 / 3 gives 90. Ex is 22 + 3 * 97 = 313, the margin plus
    // three tiles each followed by a one-pixel gap. The paint height comes from the picture's full
    // height, 272 + 2 * 22 + 3 = 319, not from the rounded tiles.
    QTest::newRow("mouse at 3x3") << 288 << 272 << 3 << QList<int>{96, 90, 335, 319, 313, 295, 352, 407};
    QTest::newRow("shark at 9x9") << 372 << 206 << 9 << QList<int>{41, 22, 425, 259, 400, 229, 448, 353};
}

void TestBoardModel::geometry()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, n);
    QFETCH(QList<int>, expected);
    const BoardGeometry g = ComputeGeometry(width, height, n);
    const QList<int> got{g.TileWidth, g.TileHeight, g.PaintWidth,  g.PaintHeight,
                         g.Ex,        g.Ey,         g.WindowWidth, g.WindowHeight};
    QCOMPARE(got, expected);
}

void TestBoardModel::cellCorners()
{
    const BoardGeometry g = ComputeGeometry(288, 272, 3);
    QCOMPARE(CellLeft(g, 3, 0), 22);
    QCOMPARE(CellTop(g, 3, 0), 22);
    // Cell 5 is row 1, column 2, so it lies two steps of 96 + 1 to the right and one step of 90 +
    // 1 down.
    QCOMPARE(CellLeft(g, 3, 5), 22 + 2 * 97);
    QCOMPARE(CellTop(g, 3, 5), 22 + 91);
    // The last tile and the gap after it end exactly at Ex and Ey, which ties the drawn cells to
    // the limits used for presses.
    QCOMPARE(CellLeft(g, 3, 8) + g.TileWidth + 1, g.Ex);
    QCOMPARE(CellTop(g, 3, 8) + g.TileHeight + 1, g.Ey);
}

void TestBoardModel::hitTest_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("kind"); // -1: no shift
    QTest::addColumn<int>("line"); // the column or the row that the kind uses
    QTest::newRow("top, column 0") << 100 << 10 << int(ColumnUp) << 0;
    QTest::newRow("top, gap after the last tile") << 312 << 10 << int(ColumnUp) << 2;
    // The lines x = Ex and y = Ey belong to no margin: the top strip ends at 312 and the right one
    // begins at 314.
    QTest::newRow("top, line x = Ex") << 313 << 10 << -1 << 0;
    QTest::newRow("top, first pixel") << 22 << 0 << int(ColumnUp) << 0;
    QTest::newRow("top, last pixel row") << 118 << 21 << int(ColumnUp) << 0;
    // Column 1 starts at 22 + 97 = 119. Pixel 118 is the gap after column 0 and still counts as
    // column 0.
    QTest::newRow("top, column 1 from its first pixel") << 119 << 21 << int(ColumnUp) << 1;
    QTest::newRow("right, row 1") << 314 << 200 << int(RowRight) << 1;
    QTest::newRow("right, far edge, row 0") << 334 << 22 << int(RowRight) << 0;
    QTest::newRow("right, line y = Ey") << 320 << 295 << -1 << 0;
    QTest::newRow("bottom, column 0") << 100 << 296 << int(ColumnDown) << 0;
    QTest::newRow("bottom, line y = Ey") << 100 << 295 << -1 << 0;
    QTest::newRow("bottom, last pixel, column 2") << 300 << 318 << int(ColumnDown) << 2;
    QTest::newRow("left, row 0") << 0 << 22 << int(RowLeft) << 0;
    QTest::newRow("left, gap after the last tile") << 21 << 294 << int(RowLeft) << 2;
    QTest::newRow("top-left corner") << 10 << 10 << -1 << 0;
    QTest::newRow("top-left corner edge") << 21 << 21 << -1 << 0;
    QTest::newRow("top-right corner") << 320 << 10 << -1 << 0;
    QTest::newRow("bottom-left corner") << 10 << 300 << -1 << 0;
    QTest::newRow("bottom-right corner") << 334 << 318 << -1 << 0;
    QTest::newRow("tile") << 150 << 150 << -1 << 0;
    QTest::newRow("gap between tiles") << 118 << 150 << -1 << 0;
}

void TestBoardModel::hitTest()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, kind);
    QFETCH(int, line);
    const BoardGeometry g = ComputeGeometry(288, 272, 3);
    const std::optional<MarginHit> hit = HitTest(g, x, y);
    if (kind < 0) {
        QVERIFY(!hit.has_value());
        // A miss has no indices to check, and reading the empty optional below would be undefined.
        // The line column of such rows is a filler.
        return;
    }
    QVERIFY(hit.has_value());
    QCOMPARE(hit->Kind, kind);
    const bool column = kind == ColumnUp || kind == ColumnDown;
    // Only the index along the pressed margin is a real line. The other may be out of range: a
    // press at x = 334 gives Col 312 / 97 = 3 on a board of three columns.
    QCOMPARE(column ? hit->Col : hit->Row, line);
    // Both indices come from every press, truncated toward zero.
    QCOMPARE(hit->Col, (x - Margin) / (g.TileWidth + 1));
    QCOMPARE(hit->Row, (y - Margin) / (g.TileHeight + 1));
}

QTEST_APPLESS_MAIN(TestBoardModel)
#include "test_board_model.moc"
