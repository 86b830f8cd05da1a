/*
 * Checks the rules that turn pointer and key input into moves, using plain numbers and no window.
 * A drag goes from pointer positions to a locked line and an offset, is snapped to whole cells,
 * and becomes a Move; a key becomes either a step of the cursor or a push of its line. Each test
 * builds its own geometry, drag, cursor or board, so none depends on another having run. The last
 * test joins the parts by applying random moves to a board and having the cursor follow each one.
 */
#include "board/game/BoardModel.h"
#include "board/game/KeyboardCursor.h"
#include "board/game/LineDrag.h"
#include "board/game/Move.h"
#include "board/game/PlayKeys.h"

#include <QTest>

#include <random>

// Makes these types usable as table columns, which Qt Test stores and fetches through the
// meta-type system.
Q_DECLARE_METATYPE(Move)
Q_DECLARE_METATYPE(std::optional<KeyAction>)
Q_DECLARE_METATYPE(LineAxis)

namespace {

// The action expected from a key that only moves the cursor: a step and no shift kind. Push is its
// counterpart, with a zero step and a kind.
std::optional<KeyAction> CursorStep(int dx, int dy)
{
    return KeyAction{dx, dy, std::nullopt};
}

std::optional<KeyAction> Push(ShiftKind kind)
{
    return KeyAction{0, 0, kind};
}

} // namespace

// The parts of keyboard and drag play that need no window: the snap of a dragged
// line, its axis lock, the keys and the cursor that keeps to its tile.
class TestPlayModel : public QObject {
    Q_OBJECT

private slots:
    void snapToWholeCells_data()
    {
        QTest::addColumn<int>("pictureWidth");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("cells");
        // The mouse at 3 × 3: tiles 96 wide, a cell every 97 pixels.
        QTest::newRow("3x3 still") << 288 << 3 << 0 << 0;
        // Half of the pitch of 97 is 48.5, so 48 falls back to 0 and 49 goes on to 1.
        QTest::newRow("3x3 just under half") << 288 << 3 << 48 << 0;
        QTest::newRow("3x3 just over half") << 288 << 3 << 49 << 1;
        QTest::newRow("3x3 back just under half") << 288 << 3 << -48 << 0;
        QTest::newRow("3x3 back just over half") << 288 << 3 << -49 << -1;
        QTest::newRow("3x3 two cells") << 288 << 3 << 2 * 97 + 30 << 2;
        // A full turn stays 3 cells and is not reduced to 0, so the count keeps the distance
        // really dragged.
        QTest::newRow("3x3 once round") << 288 << 3 << 3 * 97 << 3;
        QTest::newRow("3x3 round and one more") << 288 << 3 << 4 * 97 - 40 << 4;
        // The offset is -485 + 20 = -465, or -4.79 cells, which snaps to -5.
        QTest::newRow("3x3 back round and two more") << 288 << 3 << -5 * 97 + 20 << -5;
        // The cat at 4 × 4: 68 wide, an odd pitch of 69.
        QTest::newRow("4x4 34 of 69") << 275 << 4 << 34 << 0;
        QTest::newRow("4x4 35 of 69") << 275 << 4 << 35 << 1;
        // The offset is -518, or -7.51 cells, so it snaps to -8.
        QTest::newRow("4x4 back seven and a half") << 275 << 4 << -(7 * 69 + 35) << -8;
        // 9 × 9 of 1000 pixels: 111 wide, an even pitch of 112; the half rounds away.
        QTest::newRow("9x9 exact half") << 1000 << 9 << 56 << 1;
        // An exact half goes away from zero in both directions, to 1 and -1. Plain integer
        // rounding by adding half a pitch would give 0 here.
        QTest::newRow("9x9 back exact half") << 1000 << 9 << -56 << -1;
        QTest::newRow("9x9 short of a half") << 1000 << 9 << 55 << 0;
        QTest::newRow("9x9 eleven cells") << 1000 << 9 << 11 * 112 + 3 << 11;
        // Tiles of a single pixel: a cell every two.
        QTest::newRow("1-pixel tiles") << 14 << 14 << 3 << 2;
        // The pitch is 1 + 1 = 2, so -1 is exactly half a cell back and becomes -1, as 3 is one
        // and a half and becomes 2.
        QTest::newRow("1-pixel tiles back") << 14 << 14 << -1 << -1;
    }

    void snapToWholeCells()
    {
        QFETCH(int, pictureWidth);
        QFETCH(int, n);
        QFETCH(int, offset);
        QFETCH(int, cells);
        // The picture is square so that rows and columns have the same pitch and one expected
        // value serves both axes.
        const BoardGeometry g = ComputeGeometry(pictureWidth, pictureWidth, n);
        QCOMPARE(SnapCells(offset, CellPitch(g, LineAxis::Row)), cells);
        QCOMPARE(SnapCells(offset, CellPitch(g, LineAxis::Column)), cells);
    }

    void cellsMakeOneMove_data()
    {
        QTest::addColumn<LineAxis>("axis");
        QTest::addColumn<int>("cells");
        QTest::addColumn<Move>("move");
        QTest::newRow("row right 2") << LineAxis::Row << 2 << Move{RowRight, 1, 2};
        QTest::newRow("row left 1") << LineAxis::Row << -1 << Move{RowLeft, 1, 1};
        // Four cells are more than a board of 3 has, and the count still passes into the move
        // unreduced.
        QTest::newRow("column down 4") << LineAxis::Column << 4 << Move{ColumnDown, 1, 4};
        QTest::newRow("column up 5") << LineAxis::Column << -5 << Move{ColumnUp, 1, 5};
    }

    void cellsMakeOneMove()
    {
        QFETCH(LineAxis, axis);
        QFETCH(int, cells);
        QFETCH(Move, move);
        // The sign of the cells chooses the kind, right or down for positive and left or up for
        // negative; the count in the move itself is positive.
        QCOMPARE(MoveOfCells(axis, 1, cells), std::optional<Move>(move));
        QCOMPARE(AxisOf(move.kind), axis);
        // Drawn before it is caught up, the line shows where it was: back the way it moved.
        const BoardGeometry g = ComputeGeometry(288, 272, 3);
        // The tiles are 96 x 90, so the pitches are 97 and 91. Two cells right give -2 * 97 =
        // -194, and five cells up give 5 * 91 = 455.
        QCOMPARE(OffsetBeforeMove(move, g), -cells * CellPitch(g, axis));
        QCOMPARE(MoveOfCells(axis, 1, 0), std::nullopt);
    }

    void dragLocksItsAxis_data()
    {
        QTest::addColumn<QList<QPoint>>("path");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<LineAxis>("axis");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("offset");
        // Pressed on the tile of column 2, row 1, at (100, 100).
        QTest::newRow("still") << QList<QPoint>{{100, 100}} << false << LineAxis::Row << 0 << 0;
        // Neither direction reaches 4 pixels from the press, so the drag stays unlocked and its
        // offset is 0 although the pointer has moved.
        QTest::newRow("3 px each way") << QList<QPoint>{{103, 97}, {97, 103}} << false << LineAxis::Row << 0 << 0;
        QTest::newRow("4 px right") << QList<QPoint>{{104, 101}} << true << LineAxis::Row << 1 << 4;
        QTest::newRow("4 px up") << QList<QPoint>{{99, 96}} << true << LineAxis::Column << 2 << -4;
        // The distances are -5 across and 5 down; on equal distances the row wins.
        QTest::newRow("a tie is a row") << QList<QPoint>{{95, 105}} << true << LineAxis::Row << 1 << -5;
        // The first point, 10 pixels down, fixes the column. The later sideways movement is
        // ignored, and the offset is 700 - 100 = 600, measured from the press and not from where
        // the axis locked.
        QTest::newRow("locked, then anywhere")
            << QList<QPoint>{{101, 110}, {400, 90}, {-300, 700}} << true << LineAxis::Column << 2 << 600;
        QTest::newRow("far left, round the board")
            << QList<QPoint>{{90, 100}, {-900, 130}} << true << LineAxis::Row << 1 << -1000;
    }

    void dragLocksItsAxis()
    {
        QFETCH(QList<QPoint>, path);
        QFETCH(bool, locked);
        QFETCH(LineAxis, axis);
        QFETCH(int, line);
        QFETCH(int, offset);
        LineDrag drag(TileHit{2, 1}, 100, 100);
        for (const QPoint& p : path)
            drag.PointerAt(p.x(), p.y());
        QCOMPARE(drag.Locked(), locked);
        QCOMPARE(drag.Offset(), offset);
        // Without a lock there is no axis or line to compare, so those values in the unlocked rows
        // are only fillers.
        if (locked) {
            QCOMPARE(drag.Axis(), axis);
            QCOMPARE(drag.Line(), line);
        }
    }

    void tileUnderThePointer()
    {
        // The mouse at 3 × 3: tiles 96 × 90, Ex = 313, Ey = 295.
        const BoardGeometry g = ComputeGeometry(288, 272, 3);
        // (-1, -1) stands for no tile, as no column or row is negative.
        auto at = [&](int x, int y) {
            const std::optional<TileHit> hit = TileAt(g, 3, x, y);
            return hit ? QPoint(hit->col, hit->row) : QPoint(-1, -1);
        };
        // Tiles start at 22 and repeat every 97 pixels across and 91 down. The first tile thus
        // covers 22 to 117 across, its gap is 118, and the second begins at 119; downwards the
        // second begins at 113.
        QCOMPARE(at(22, 22), QPoint(0, 0));
        QCOMPARE(at(118, 50), QPoint(0, 0)); // the gap after the first tile
        QCOMPARE(at(119, 113), QPoint(1, 1));
        // The last pixel of the last tile: 22 + 2 * 97 + 95 = 311 and 22 + 2 * 91 + 89 = 293.
        QCOMPARE(at(311, 293), QPoint(2, 2));
        QCOMPARE(at(312, 100), QPoint(-1, -1)); // the gap after the last tile is the margin's
        QCOMPARE(at(100, 294), QPoint(-1, -1));
        QCOMPARE(at(21, 100), QPoint(-1, -1));
        QCOMPARE(at(100, 10), QPoint(-1, -1));
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<std::optional<KeyAction>>("action");
        // Table cells must have exactly the type of their column. Qt::NoModifier alone is a single
        // enum value and not the flags type, hence these constants and the explicit conversions in
        // the rows.
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        QTest::newRow("Left") << int(Qt::Key_Left) << none << CursorStep(-1, 0);
        QTest::newRow("Right") << int(Qt::Key_Right) << none << CursorStep(1, 0);
        QTest::newRow("Up") << int(Qt::Key_Up) << none << CursorStep(0, -1);
        QTest::newRow("Down") << int(Qt::Key_Down) << none << CursorStep(0, 1);
        // Arrows on the keypad arrive with KeypadModifier set, which must not change their
        // meaning.
        QTest::newRow("keypad Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                     << CursorStep(-1, 0);
        QTest::newRow("Shift+Left") << int(Qt::Key_Left) << shift << Push(RowLeft);
        QTest::newRow("Shift+Right") << int(Qt::Key_Right) << shift << Push(RowRight);
        QTest::newRow("Shift+Up") << int(Qt::Key_Up) << shift << Push(ColumnUp);
        QTest::newRow("Shift+Down") << int(Qt::Key_Down) << shift << Push(ColumnDown);
        QTest::newRow("Shift+keypad Down") << int(Qt::Key_Down) << (shift | Qt::KeypadModifier) << Push(ColumnDown);
        QTest::newRow("W") << int(Qt::Key_W) << none << Push(ColumnUp);
        QTest::newRow("A") << int(Qt::Key_A) << none << Push(RowLeft);
        QTest::newRow("S") << int(Qt::Key_S) << none << Push(ColumnDown);
        QTest::newRow("D") << int(Qt::Key_D) << none << Push(RowRight);
        // Letters push with or without Shift, while arrows need Shift to push.
        QTest::newRow("Shift+D") << int(Qt::Key_D) << shift << Push(RowRight);
        // Ctrl or Alt leaves a key without an action, even one that would otherwise step or push.
        QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                   << std::optional<KeyAction>();
        QTest::newRow("Alt+Shift+Up") << int(Qt::Key_Up) << (shift | Qt::AltModifier) << std::optional<KeyAction>();
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << std::optional<KeyAction>();
        QTest::newRow("Q") << int(Qt::Key_Q) << none << std::optional<KeyAction>();
        QTest::newRow("Escape") << int(Qt::Key_Escape) << none << std::optional<KeyAction>();
        QTest::newRow("F2") << int(Qt::Key_F2) << none << std::optional<KeyAction>();
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(std::optional<KeyAction>, action);
        QCOMPARE(ActionForKey(key, modifiers), action);
    }

    void pushesTheCursorsLine()
    {
        KeyboardCursor cursor;
        // Column and row differ so that a push taking the wrong one would show: row kinds must use
        // 1, column kinds 2.
        cursor.col = 2;
        cursor.row = 1;
        QCOMPARE(PushMove(cursor, RowLeft), (Move{RowLeft, 1, 1}));
        QCOMPARE(PushMove(cursor, RowRight), (Move{RowRight, 1, 1}));
        QCOMPARE(PushMove(cursor, ColumnUp), (Move{ColumnUp, 2, 1}));
        QCOMPARE(PushMove(cursor, ColumnDown), (Move{ColumnDown, 2, 1}));
    }

    void cursorStepsWrapRound_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("step");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("inside") << 3 << QPoint(1, 1) << QPoint(1, 0) << QPoint(2, 1);
        QTest::newRow("off the right edge") << 3 << QPoint(2, 0) << QPoint(1, 0) << QPoint(0, 0);
        // Column 0 - 1 wraps to 3 on a board of 4; the row is untouched.
        QTest::newRow("off the left edge") << 4 << QPoint(0, 2) << QPoint(-1, 0) << QPoint(3, 2);
        QTest::newRow("off the top") << 5 << QPoint(3, 0) << QPoint(0, -1) << QPoint(3, 4);
        QTest::newRow("off the bottom") << 9 << QPoint(8, 8) << QPoint(0, 1) << QPoint(8, 0);
    }

    void cursorStepsWrapRound()
    {
        QFETCH(int, n);
        QFETCH(QPoint, from);
        QFETCH(QPoint, step);
        QFETCH(QPoint, to);
        KeyboardCursor cursor;
        cursor.col = from.x();
        cursor.row = from.y();
        cursor.Step(step.x(), step.y(), n);
        QCOMPARE(QPoint(cursor.col, cursor.row), to);
    }

    void cursorStaysOnASmallerBoard()
    {
        KeyboardCursor cursor;
        cursor.col = 7;
        cursor.row = 2;
        cursor.StayOnBoard(3);
        QCOMPARE(QPoint(cursor.col, cursor.row), QPoint(2, 2));
        // Going back to a larger board does not restore column 7: the earlier position is not
        // remembered.
        cursor.StayOnBoard(9);
        QCOMPARE(QPoint(cursor.col, cursor.row), QPoint(2, 2));
    }

    void cursorFollowsItsTile_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<Move>("move");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("its row right") << 3 << QPoint(1, 2) << Move{RowRight, 2, 1} << QPoint(2, 2);
        QTest::newRow("its row right, round") << 3 << QPoint(2, 2) << Move{RowRight, 2, 1} << QPoint(0, 2);
        // Four cells left on a board of 3 equal one cell left, so column 0 wraps to 2.
        QTest::newRow("its row left 4 of 3") << 3 << QPoint(0, 0) << Move{RowLeft, 0, 4} << QPoint(2, 0);
        QTest::newRow("its column up, round") << 4 << QPoint(3, 0) << Move{ColumnUp, 3, 1} << QPoint(3, 3);
        // Row 4 + 2 = 6 wraps to 1 on a board of 5.
        QTest::newRow("its column down 2") << 5 << QPoint(1, 4) << Move{ColumnDown, 1, 2} << QPoint(1, 1);
        // The moved row is 1 and the cursor is in row 2, so it must stay where it is.
        QTest::newRow("another row") << 3 << QPoint(1, 2) << Move{RowRight, 1, 1} << QPoint(1, 2);
        QTest::newRow("another column") << 3 << QPoint(1, 2) << Move{ColumnUp, 0, 2} << QPoint(1, 2);
    }

    void cursorFollowsItsTile()
    {
        QFETCH(int, n);
        QFETCH(QPoint, from);
        QFETCH(Move, move);
        QFETCH(QPoint, to);
        KeyboardCursor cursor;
        cursor.col = from.x();
        cursor.row = from.y();
        cursor.Follow(move, n);
        QCOMPARE(QPoint(cursor.col, cursor.row), to);
    }

    // Whatever the board does, the cursor stays on the tile it was put on.
    void cursorNeverLeavesItsTile()
    {
        for (int n = 3; n <= 9; ++n) {
            // The seed depends only on n, so a failing sequence comes out the same on the next
            // run.
            std::mt19937 engine(uint(n) * 31u);
            BoardState board;
            board.Reset(n);
            KeyboardCursor cursor;
            // Starting in the last column makes the first push of this row to the right wrap
            // round, unless it goes whole turns.
            cursor.col = n - 1;
            cursor.row = n / 2;
            const int tile = board.Board[cursor.Cell(n)];
            for (int step = 0; step < 200; ++step) {
                // Braces evaluate their values from left to right, which fixes the order of the
                // three draws; as arguments in parentheses their order would be open. The count
                // runs from 1 to 2n, so full turns and longer shifts occur too. The cast relies on
                // the kinds having the values 0 to 3.
                const Move move{ShiftKind(engine() % 4), int(engine() % n), 1 + int(engine() % (2 * n))};
                ApplyMove(board, move);
                cursor.Follow(move, n);
                // Both the board and the cursor must have taken the move before this comparison.
                // It looks for the tile noted before the first move, so a slip in any step shows
                // at once.
                QCOMPARE(board.Board[cursor.Cell(n)], tile);
            }
        }
    }
};

// No application object is created, so a test added here cannot rely on an event loop or a window.
QTEST_APPLESS_MAIN(TestPlayModel)
#include "test_play_model.moc"
