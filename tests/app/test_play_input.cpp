/*
 * Plays the game window with synthetic key and mouse events and checks what comes of them. A test
 * builds a TForm1 on the stack, puts it into a known position, and then compares two views of it:
 * form.State() for the board and the move count, and PaintBox with Play for the cursor, the
 * dragged line and the running slide. Expected boards are worked out apart from the window, with
 * BoardAfter and ApplyMove. Settings have to be written before the form is built, since the form
 * takes them up then, and ScriptedDialogs is created before the form so that it outlives it.
 * InGame is often set by hand, which starts the counting on a chosen board.
 */
#include "app/Form1.h"
#include "app/PelmoraApplication.h"
#include "app/PlayInput.h"
#include "banner/BannerGet.h"
#include "banner/ubannerfrm.h"
#include "board/view/BoardView.h"
#include "board/view/LineSlide.h"
#include "endgame/master.h"
#include "platform/store/DataFolders.h"
#include "scores/best/ResultsLocation.h"
#include "settings/LanguageChoice.h"
#include "settings/Settings.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

// Lets LineAxis travel through QVariant, which addColumn and QFETCH need for a data column of that
// type.
Q_DECLARE_METATYPE(LineAxis)

namespace {

// What takes a drag's release away from the board.
enum class ReleaseLost { ToAQuestion, ToAnotherWindow, OffTheBoard, OffTheBoardThenAClick };
// What else may happen while a line is dragged.
enum class DragCut { SolvingUndo, LevelChange, PictureChange, LanguageChange, BannerComesUp, WindowClosed };

} // namespace

// The macro has to stand at global scope, so the unnamed namespace is closed before it and opened
// again after it.
Q_DECLARE_METATYPE(ReleaseLost)
Q_DECLARE_METATYPE(DragCut)

namespace {

// Section and value name under which the animation setting is stored. They must match what the
// form reads and writes, or the tests would set a value that has no effect.
const QString Section = QStringLiteral("Pelmora");
const QString AnimationValue = QStringLiteral("Анимация");

// Sends press and release straight to the form, whichever child has the focus.
void Key(TForm1& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&form, key, modifiers);
}

// Moves the cursor with arrows onto the line of `move`, then pushes that line
// once with Shift+arrow or its letter, in turns.
void PushByKeys(TForm1& form, const Move& move, bool letter)
{
    // A reference, not a copy: the loop below sees the cursor move as the keys are handled.
    const KeyboardCursor& cursor = form.Play->Cursor();
    // A column is chosen by the cursor's column and a row by its row, so only one of the two
    // coordinates has to match the line.
    const bool column = move.kind == ColumnUp || move.kind == ColumnDown;
    // Going only right or down is enough, because the cursor wraps at the edge: from column 2 of 3
    // to column 0 takes one step. The cursor must already be visible, since the key that shows a
    // hidden one does nothing else.
    while ((column ? cursor.col : cursor.row) != move.line)
        Key(form, column ? Qt::Key_Right : Qt::Key_Down);
    switch (move.kind) {
    case ColumnUp:
        // Only one cell is pushed here; move.cells is not looked at, so callers repeat the call
        // for longer moves.
        letter ? Key(form, Qt::Key_W) : Key(form, Qt::Key_Up, Qt::ShiftModifier);
        break;
    case ColumnDown:
        letter ? Key(form, Qt::Key_S) : Key(form, Qt::Key_Down, Qt::ShiftModifier);
        break;
    case RowLeft:
        letter ? Key(form, Qt::Key_A) : Key(form, Qt::Key_Left, Qt::ShiftModifier);
        break;
    case RowRight:
        letter ? Key(form, Qt::Key_D) : Key(form, Qt::Key_Right, Qt::ShiftModifier);
        break;
    }
}

// Drags from the middle of a tile by (dx, dy) in steps, as a hand would.
void Drag(TForm1& form, int col, int row, QPoint by, bool release = true)
{
    // Events go to the board widget itself, in its own coordinates. With release false the button
    // stays down, and the caller can look at the line under way before ending the drag.
    BoardView* view = form.PaintBox;
    const QPoint from = TileMiddle(form, col, row);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    // Step 8 lands exactly on from + by, so the last move and the release are at the same point.
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(view, from + by * step / 8);
    if (release)
        QTest::mouseRelease(view, Qt::LeftButton, {}, from + by);
}

} // namespace

// Keyboard and drag play in the game window, with the slides switched off in
// the settings store so that every move is on the screen at once; and the
// slides themselves.
class TestPlayInput : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each row of its data, so a setting
    // written by one row does not reach the next.
    void init() { FreshWindowSettings(); }

    // Follows the animation setting through two lives of the window: on by default, switched off
    // and stored, read back by a second form, switched on again.
    void animationItemAndSetting()
    {
        // Drops the settings that init() has just written, so the first form starts from its
        // defaults, with the slides on.
        QDir(SettingsFolder()).removeRecursively();
        ScriptedDialogs dialogs;
        {
            TForm1 form;
            QCOMPARE(form.AnimationItem->text(), QStringLiteral("Анимация"));
            const QList<QAction*> items = form.N1->actions();
            QVERIFY(items.indexOf(form.N991) < items.indexOf(form.AnimationItem));
            QVERIFY(items.indexOf(form.AnimationItem) < items.indexOf(form.N6));
            QVERIFY(form.AnimationItem->isCheckable());
            QVERIFY(form.AnimationItem->isChecked());
            QVERIFY(form.Play->Animation());
            QCOMPARE(form.Play->Slide().Duration(), 100);
            // One trigger has to change three things together: the tick, the flag in Play and the
            // stored text.
            form.AnimationItem->trigger();
            QVERIFY(!form.AnimationItem->isChecked());
            QVERIFY(!form.Play->Animation());
            QCOMPARE(RegReadString(Section, AnimationValue, QString()), QStringLiteral("0"));
        }
        {
            // A new form with nothing passed to it: the tick can be off only because the stored
            // "0" was read. Slides that are off show as a duration of 0.
            TForm1 form;
            QVERIFY(!form.AnimationItem->isChecked());
            QCOMPARE(form.Play->Slide().Duration(), 0);
            form.AnimationItem->trigger();
            QCOMPARE(RegReadString(Section, AnimationValue, QString()), QStringLiteral("1"));
        }
        QVERIFY(dialogs.messages.isEmpty());
    }

    // Runs one long session on a 4 x 4 board, each step starting from the position the last one
    // left. A cell number is row * 4 + column, and a solved board holds its own number in every
    // cell.
    void cursorKeysAndMarginPresses()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        // Switches to the 4 x 4 board. No game is on yet, so no question is asked.
        form.N441->trigger();
        const KeyboardCursor& cursor = form.Play->Cursor();
        QVERIFY(!cursor.visible);
        QVERIFY(!form.PaintBox->CursorCell());

        // The first key shows the cursor where it is and does nothing else.
        Key(form, Qt::Key_D);
        QVERIFY(cursor.visible);
        QCOMPARE(form.PaintBox->CursorCell(), std::optional<int>(0));
        QVERIFY(form.State().IsSolved());

        // Left and Up from (0, 0) wrap to the far edges, giving (3, 3); Down and Right then wrap
        // back to (0, 0).
        Key(form, Qt::Key_Left);
        Key(form, Qt::Key_Up);
        QCOMPARE(QPoint(cursor.col, cursor.row), QPoint(3, 3));
        Key(form, Qt::Key_Down);
        // Arrows on the numeric keypad carry this modifier and must work as plain arrows, not be
        // taken for another shortcut.
        Key(form, Qt::Key_Right, Qt::KeypadModifier);
        QCOMPARE(QPoint(cursor.col, cursor.row), QPoint(0, 0));
        QCOMPARE(form.PaintBox->CursorCell(), std::optional<int>(0));

        // Pushes carry the cursor with its tile, so the same tile goes on.
        Key(form, Qt::Key_Right, Qt::ShiftModifier);
        Key(form, Qt::Key_D);
        QCOMPARE(QPoint(cursor.col, cursor.row), QPoint(2, 0));
        // Two pushes to the right turn the top row 0 1 2 3 into 2 3 0 1, so tile 0 is in cell 2,
        // under the cursor.
        QCOMPARE(form.State().Board[2], 0);
        Key(form, Qt::Key_S);
        QCOMPARE(QPoint(cursor.col, cursor.row), QPoint(2, 1));
        // Column 2 went down by one, taking tile 0 to row 1: cell 1 * 4 + 2 = 6.
        QCOMPARE(form.State().Board[6], 0);
        QCOMPARE(form.PaintBox->CursorCell(), std::optional<int>(6));
        // Outside a game nothing is counted.
        QCOMPARE(form.State().MoveCount, 0);
        QCOMPARE(form.SimpleText(), QString());

        // A margin press hides the cursor; the next key shows it again.
        const QPoint above(TileMiddle(form, 1, 0).x(), 5);
        QTest::mouseClick(form.PaintBox, Qt::LeftButton, {}, above);
        QVERIFY(!cursor.visible);
        QVERIFY(!form.PaintBox->CursorCell());
        // Column 1 held 3 5 9 13 from the top, the 3 having come from the row pushes; moved up by
        // one it starts with 5.
        QCOMPARE(form.State().Board[1], 5);
        Key(form, Qt::Key_W);
        QVERIFY(cursor.visible);
        // Tile 14 came to the top of column 2 when S pushed it down. It is still there, so the
        // first W only showed the cursor; the second one brings tile 0 back up.
        QCOMPARE(form.State().Board[2], 14);
        Key(form, Qt::Key_W);
        QCOMPARE(form.State().Board[2], 0);
        QCOMPARE(QPoint(cursor.col, cursor.row), QPoint(2, 0));

        // A key pressed while the banner window is active is the game's.
        QTest::keyClick(form.tdBanner1->BannerFrm(), Qt::Key_Right);
        QCOMPARE(QPoint(cursor.col, cursor.row), QPoint(3, 0));

        // Start takes it to the top-left tile; a smaller board keeps it on the board.
        form.N2Click();
        QCOMPARE(QPoint(cursor.col, cursor.row), QPoint(0, 0));
        QCOMPARE(form.PaintBox->CursorCell(), std::optional<int>(0));
        // Ends the game by hand, because a level change during a game asks a question and this
        // test expects no messages.
        form.State().InGame = false;
        // Puts the cursor at (3, 3), a place the 3 x 3 board does not have. The level change pulls
        // it in to (2, 2), which is cell 2 * 3 + 2 = 8.
        Key(form, Qt::Key_Left);
        Key(form, Qt::Key_Up);
        form.N331->trigger();
        QCOMPARE(form.PaintBox->CursorCell(), std::optional<int>(8));
        Key(form, Qt::Key_Left);
        QCOMPARE(QPoint(cursor.col, cursor.row), QPoint(1, 2));
        QCOMPARE(form.PaintBox->CursorCell(), std::optional<int>(7));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // Plays a whole game with keys alone, by undoing a known scramble one cell at a time, up to
    // the message and the table of best results.
    void keyboardGameToTheEnd()
    {
        // Clears earlier results, so that the first row of the table can only be the one made by
        // this game. The file is removed again at the end.
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
        ScriptedDialogs dialogs;
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        // A scramble made outside a game, then a game on it.
        const QList<Move> scramble{{RowRight, 1, 1}, {ColumnDown, 2, 1}, {RowLeft, 0, 2}, {ColumnUp, 0, 1}};
        for (const Move& move : scramble)
            form.MakeMove(move);
        // Checks the scramble against the same moves applied without a window, so a later failure
        // points to the keys and not to the starting board.
        QCOMPARE(form.State().Board, BoardAfter(3, scramble).Board);
        form.State().InGame = true;

        dialogs.inputAnswers = {QStringLiteral("Кира")};
        QStringList table;
        bool wholePicture = false;
        // Runs while the dialog is open. Its labels and rows are copied out here, along with
        // whether a line was still displaced on the board behind it, because the checks come after
        // it has closed.
        dialogs.onModal = [&](QDialog& dialog) {
            auto& best = static_cast<TBestUser&>(dialog);
            table = QStringList{best.Label2->text(), best.ListView1->topLevelItem(0)->text(0),
                                best.ListView1->topLevelItem(0)->text(1)};
            wholePicture = !form.PaintBox->MovedLine();
        };
        // Spends the key that only shows the cursor. The first push is on column 0, where the
        // cursor already stands, so without this the push itself would be lost.
        Key(form, Qt::Key_Down);
        bool letter = false;
        int pushes = 0;
        // Moves are undone last first, each by its opposite; in any other order rows and columns
        // that cross would not come back.
        for (auto move = scramble.rbegin(); move != scramble.rend(); ++move) {
            const Move back = Inverse(*move);
            // A move of two cells becomes two pushes, so the four scramble moves take 1 + 1 + 2 +
            // 1 = 5 pushes. Shift+arrow and letter take turns from push to push.
            for (int cell = 0; cell < back.cells; ++cell) {
                QVERIFY(form.State().InGame);
                PushByKeys(form, Move{back.kind, back.line, 1}, letter);
                letter = !letter;
                ++pushes;
                // The fifth push solves the board and ends the game, so the running count is
                // compared only for the pushes before it.
                if (form.State().InGame) {
                    QCOMPARE(form.State().MoveCount, pushes);
                    QCOMPARE(form.SimpleText(), QStringLiteral("Ход: %1").arg(pushes));
                }
            }
        }
        QVERIFY(form.State().IsSolved());
        QVERIFY(!form.State().InGame);
        QCOMPARE(dialogs.messages.size(), 1);
        // Only the first line of the message is compared; the lines are parted by a carriage
        // return.
        QCOMPARE(dialogs.messages[0].text.section(QLatin1Char('\r'), 0, 0),
                 QStringLiteral("Картинка собрана за 5 перемещений!"));
        QCOMPARE(dialogs.inputs.size(), 1);
        // The table keeps the count padded to six digits, so 5 moves read 000005.
        QCOMPARE(table, (QStringList{QStringLiteral("3 X 3"), QStringLiteral("000005"), QStringLiteral("Кира")}));
        QVERIFY(wholePicture);
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
    }

    // Pairs a drag length in cells with the whole number of cells it should snap to, the nearest
    // one: 1.6 gives 2, 0.4 gives 0. On a board of 3 a drag may go past a full turn, so 4.1 gives
    // 4 and not 1.
    void dragShiftsWholeCells_data()
    {
        QTest::addColumn<LineAxis>("axis");
        QTest::addColumn<double>("cells");
        QTest::addColumn<int>("snapped");
        QTest::newRow("row +2") << LineAxis::Row << 2.3 << 2;
        QTest::newRow("row -1") << LineAxis::Row << -0.7 << -1;
        QTest::newRow("row +N+1") << LineAxis::Row << 4.1 << 4;
        QTest::newRow("column +2") << LineAxis::Column << 1.6 << 2;
        QTest::newRow("column -1") << LineAxis::Column << -1.2 << -1;
        QTest::newRow("column +N+1") << LineAxis::Column << 3.8 << 4;
        QTest::newRow("row back to where it was") << LineAxis::Row << 0.4 << 0;
        QTest::newRow("column back to where it was") << LineAxis::Column << -0.3 << 0;
    }

    // Holds the line in mid-drag to check that it follows the pointer while nothing is counted,
    // then lets go and checks the snapped move.
    void dragShiftsWholeCells()
    {
        QFETCH(LineAxis, axis);
        QFETCH(double, cells);
        QFETCH(int, snapped);
        ScriptedDialogs dialogs;
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        // Shifts row 0 so that the board is not solved. No drag of row 2 or column 1 can put that
        // right, so the game must still be on at the end.
        form.MakeMove(Move{RowRight, 0, 1});
        form.State().InGame = true;
        const BoardGeometry& g = form.PaintBox->Geometry();
        // One cell is a tile plus the one-pixel gap. The 3 or -2 pixels across the line stand for
        // an unsteady hand and must not change which axis is dragged.
        const QPoint by = axis == LineAxis::Row ? QPoint(int(cells * (g.TileWidth + 1)), 3)
                                                : QPoint(-2, int(cells * (g.TileHeight + 1)));

        Drag(form, 1, 2, by, false);
        QCOMPARE(form.PaintBox->MovedLine()->axis, axis);
        QCOMPARE(form.PaintBox->MovedLine()->line, axis == LineAxis::Row ? 2 : 1);
        // While held, the line is displaced by the pointer's full distance along its axis, not yet
        // snapped to cells; the distance across is dropped.
        QCOMPARE(form.PaintBox->MovedLine()->offset, axis == LineAxis::Row ? by.x() : by.y());
        QCOMPARE(form.State().MoveCount, 0);
        QTest::mouseRelease(form.PaintBox, Qt::LeftButton, {}, TileMiddle(form, 1, 2) + by);

        BoardState expected = BoardAfter(3, {{RowRight, 0, 1}});
        // MoveOfCells gives nothing for 0 cells, and the expected board then stays as it was.
        if (const std::optional<Move> move = MoveOfCells(axis, axis == LineAxis::Row ? 2 : 1, snapped))
            ApplyMove(expected, *move);
        QCOMPARE(form.State().Board, expected.Board);
        // Each cell counts as one move, so four cells add 4 although on a board of 3 they leave
        // the line where one cell would.
        QCOMPARE(form.State().MoveCount, std::abs(snapped));
        QCOMPARE(form.SimpleText(), snapped == 0 ? QString() : QStringLiteral("Ход: %1").arg(std::abs(snapped)));
        QVERIFY(form.State().InGame);
        QVERIFY(!form.PaintBox->MovedLine());
        QVERIFY(!form.Play->Dragging());
        QVERIFY(dialogs.messages.isEmpty());
    }

    // A drag that passes a whole picture on its way does not end the game; one
    // that ends on it does, with every cell counted.
    void dragSolvesOnlyAtItsEnd()
    {
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
        ScriptedDialogs dialogs;
        TForm1 form;
        // Leaves the top row one cell to the right, so a shift by one cell to the left would solve
        // the board.
        form.MakeMove(Move{RowRight, 0, 1});
        form.State().InGame = true;
        const int pitch = form.PaintBox->Geometry().TileWidth + 1;

        // Passes the solved position at -1 and ends at -2. The row is then one cell left of home,
        // and the count is 2.
        Drag(form, 0, 0, {-2 * pitch, 0});
        QVERIFY(form.State().InGame);
        QCOMPARE(form.State().MoveCount, 2);
        QVERIFY(dialogs.messages.isEmpty());

        dialogs.inputAnswers = {QStringLiteral("Лев")};
        dialogs.onModal = [](QDialog&) {};
        // Snaps to 4 cells: from -1 the row comes to +3, a full turn on a board of 3, so the
        // picture is whole. The count is 2 + 4 = 6.
        Drag(form, 2, 0, {4 * pitch + 10, 0});
        QVERIFY(!form.State().InGame);
        QVERIFY(form.State().IsSolved());
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text.section(QLatin1Char('\r'), 0, 0),
                 QStringLiteral("Картинка собрана за 6 перемещений!"));
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
    }

    void dragIsCancelled_data()
    {
        QTest::addColumn<bool>("rightButton");
        QTest::newRow("Escape") << false;
        QTest::newRow("right button") << true;
    }

    // Cancels a drag by key or by right button with the left button still down, then sends the
    // late release, which must be neither a move nor a margin press.
    void dragIsCancelled()
    {
        QFETCH(bool, rightButton);
        ScriptedDialogs dialogs;
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        form.MakeMove(Move{ColumnUp, 1, 1});
        form.State().InGame = true;
        const auto board = form.State().Board;

        // Dragged along the bottom margin: a right press there would be a margin press.
        const int down = form.PaintBox->Geometry().Ey + 5 - TileMiddle(form, 0, 2).y();
        Drag(form, 0, 2, {-3, down}, false);
        QVERIFY(form.PaintBox->MovedLine());
        if (rightButton)
            QTest::mousePress(form.PaintBox, Qt::RightButton, {}, TileMiddle(form, 0, 2) + QPoint(-3, down));
        else
            Key(form, Qt::Key_Escape);
        QVERIFY(!form.Play->Dragging());
        QVERIFY(!form.PaintBox->MovedLine());
        // The left button comes up only after the drag is over; the board, the count and the
        // status text must not notice it.
        QTest::mouseRelease(form.PaintBox, Qt::LeftButton, {}, TileMiddle(form, 0, 2) + QPoint(-3, down));
        QCOMPARE(form.State().Board, board);
        QCOMPARE(form.State().MoveCount, 0);
        QCOMPARE(form.SimpleText(), QString());

        // A press on a tile with no drag does nothing.
        QTest::mouseClick(form.PaintBox, Qt::LeftButton, {}, TileMiddle(form, 1, 1));
        Drag(form, 2, 2, {3, -3});
        QCOMPARE(form.State().Board, board);
        QCOMPARE(form.State().MoveCount, 0);
        QVERIFY(!form.PaintBox->MovedLine());
        QVERIFY(dialogs.messages.isEmpty());
    }

    // slidesBack tells whether the dropped line is seen sliding home at the moment the drag ends,
    // or is home at once.
    void dragEndsWhenItsReleaseIsLost_data()
    {
        QTest::addColumn<ReleaseLost>("lost");
        QTest::addColumn<bool>("animation");
        QTest::addColumn<bool>("slidesBack");
        QTest::newRow("question") << ReleaseLost::ToAQuestion << false << false;
        QTest::newRow("question, sliding") << ReleaseLost::ToAQuestion << true << true;
        QTest::newRow("another window") << ReleaseLost::ToAnotherWindow << false << false;
        QTest::newRow("another window, sliding") << ReleaseLost::ToAnotherWindow << true << true;
        QTest::newRow("button up off the board") << ReleaseLost::OffTheBoard << false << false;
        QTest::newRow("button up off the board, sliding") << ReleaseLost::OffTheBoard << true << true;
        // No move between: the press itself ends the drag, and like every press
        // ends the slide at once.
        QTest::newRow("button up off the board, then a click") << ReleaseLost::OffTheBoardThenAClick << true << false;
    }

    // A drag whose release goes elsewhere ends when the board loses the mouse:
    // its line goes back, nothing is counted or taken back later, and the
    // player's next press is a press.
    void dragEndsWhenItsReleaseIsLost()
    {
        QFETCH(ReleaseLost, lost);
        QFETCH(bool, animation);
        QFETCH(bool, slidesBack);
        // Written before the form is built, since the form reads the setting as it starts.
        RegWriteString(Section, AnimationValue, animation ? QStringLiteral("1") : QStringLiteral("0"));
        ScriptedDialogs dialogs;
        TForm1 form;
        // Long enough to be seen under way whatever else the machine does.
        if (animation)
            form.Play->Slide().SetDuration(1000);
        form.show();
        // The form has to be truly active first, or losing the mouse to another window would not
        // be an event at all.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        BoardView* view = form.PaintBox;
        form.State().InGame = true;
        // Makes one counted move, column 2 up, from the top margin. It gives the undo list an
        // entry that the lost drag must leave alone.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(TileMiddle(form, 2, 0).x(), 5));
        QTRY_VERIFY_WITH_TIMEOUT(!view->MovedLine(), 5000);
        // Only shows the cursor at cell 0, so that the Right key after the drag can be seen to
        // move it to cell 1.
        Key(form, Qt::Key_Down);
        const BoardState before = BoardAfter(3, {{ColumnUp, 2, 1}});
        QCOMPARE(form.State().Board, before.Board);

        // One cell and 10 pixels, so a normal release here would shift the row by one. If the lost
        // drag were made into a move after all, the board would show it.
        const QPoint by(view->Geometry().TileWidth + 11, 2);
        Drag(form, 0, 1, by, false);
        QCOMPARE(view->MovedLine()->offset, by.x());

        // How the drag and its line stand the moment the board loses the mouse.
        bool dragging = true;
        std::optional<BoardView::LineOffset> line;
        bool sliding = false;
        const auto lookAtTheLine = [&] {
            dragging = form.Play->Dragging();
            line = view->MovedLine();
            sliding = form.Play->Slide().Running();
        };
        switch (lost) {
        case ReleaseLost::ToAQuestion: {
            // F2 in a game asks in a real message box, and the release goes to it.
            Dialogs* scripted = SetAppDialogs(nullptr);
            // Queued before the key, because F2 does not return until the box is closed; the timer
            // fires inside the box's own event loop and answers it from there.
            QTimer::singleShot(0, &form, [&] {
                lookAtTheLine();
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(5, 5));
                    // No keeps the game going, so the checks below still find the same board and
                    // count.
                    box->button(QMessageBox::No)->click();
                }
            });
            Key(form, Qt::Key_F2);
            SetAppDialogs(scripted);
            break;
        }
        case ReleaseLost::ToAnotherWindow: {
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            lookAtTheLine();
            // The release reaches the other window and never the board, which must have dropped
            // the drag already when the form lost activation.
            QTest::mouseRelease(&other, Qt::LeftButton, {}, QPoint(5, 5));
            other.close();
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            break;
        }
        case ReleaseLost::OffTheBoard:
            // The board has had no sign of this release, so the drag still stands. It ends when
            // the pointer comes back over the board with no button down.
            QTest::mouseRelease(form.StatusText, Qt::LeftButton, {}, QPoint(5, 5));
            QVERIFY(form.Play->Dragging());
            // Through the window, as the pointer comes back over the board; two
            // places, since the window sees no move to where the pointer already is.
            QTest::mouseMove(form.windowHandle(), view->mapTo(&form, TileMiddle(form, 1, 1)));
            QTest::mouseMove(form.windowHandle(), view->mapTo(&form, TileMiddle(form, 1, 2)));
            lookAtTheLine();
            break;
        case ReleaseLost::OffTheBoardThenAClick:
            QTest::mouseRelease(form.StatusText, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseClick(view, Qt::LeftButton, {}, TileMiddle(form, 1, 1));
            lookAtTheLine();
            break;
        }
        QVERIFY(!dragging);
        // The line goes back from where the drag left it, sliding when the slides are on.
        QCOMPARE(sliding, slidesBack);
        QCOMPARE(line.has_value(), slidesBack);
        if (line) {
            QCOMPARE(line->axis, LineAxis::Row);
            QCOMPARE(line->line, 1);
            // The slide runs from the drag's offset towards 0, so part of the way may already be
            // gone, but with the long duration the line is not home yet.
            QVERIFY(line->offset > 0 && line->offset <= by.x());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!view->MovedLine(), 5000);
        QCOMPARE(form.State().Board, before.Board);
        // The 1 is the margin press alone. Redo being off as well shows that the drag was not made
        // and then taken back.
        QCOMPARE(form.State().MoveCount, 1);
        QCOMPARE(form.SimpleText(), QStringLiteral("Ход: 1"));
        QVERIFY(form.UndoItem->isEnabled());
        QVERIFY(!form.RedoItem->isEnabled());

        // The keys act on the board again.
        Key(form, Qt::Key_Right);
        QCOMPARE(QPoint(form.Play->Cursor().col, form.Play->Cursor().row), QPoint(1, 0));
        QCOMPARE(view->CursorCell(), std::optional<int>(1));

        // The next margin press is one move, counted once, and the one undone.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(TileMiddle(form, 0, 0).x(), 5));
        QCOMPARE(form.State().Board, BoardAfter(3, {{ColumnUp, 2, 1}, {ColumnUp, 0, 1}}).Board);
        QCOMPARE(form.State().MoveCount, 2);
        QCOMPARE(form.SimpleText(), QStringLiteral("Ход: 2"));
        form.UndoItem->trigger();
        QCOMPARE(form.State().Board, before.Board);
        // Undo took back only the last margin press; the first one is still there to be undone.
        QVERIFY(form.UndoItem->isEnabled());
        QVERIFY(dialogs.messages.isEmpty());
    }

    // dragGoesOn is true where the board stays the same. A change of language or the banner window
    // coming up leaves the line in the player's hand, while a new level, a new picture, a solved
    // board or a closed window drops it.
    void dragCutAcross_data()
    {
        QTest::addColumn<DragCut>("cut");
        QTest::addColumn<bool>("dragGoesOn");
        QTest::newRow("undo that solves the board") << DragCut::SolvingUndo << false;
        QTest::newRow("level change") << DragCut::LevelChange << false;
        QTest::newRow("picture change") << DragCut::PictureChange << false;
        QTest::newRow("language change") << DragCut::LanguageChange << true;
        QTest::newRow("banner window comes up") << DragCut::BannerComesUp << true;
        QTest::newRow("window closed") << DragCut::WindowClosed << false;
    }

    // Whatever else happens while a line is dragged, its release makes the move
    // the screen shows, counted once, or none when the board it was dragged on
    // has changed or gone.
    void dragCutAcross()
    {
        QFETCH(DragCut, cut);
        QFETCH(bool, dragGoesOn);
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
        ScriptedDialogs dialogs;
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        BoardView* view = form.PaintBox;
        form.State().InGame = true;
        // Column 2 up is the one counted move, so a single undo solves the board.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(TileMiddle(form, 2, 0).x(), 5));
        const QPoint from = TileMiddle(form, 0, 1);
        const QPoint by(view->Geometry().TileWidth + 11, 2);
        Drag(form, 0, 1, by, false);
        QVERIFY(view->MovedLine());

        switch (cut) {
        case DragCut::SolvingUndo: {
            bool wholePicture = false;
            dialogs.inputAnswers = {QStringLiteral("Ян")};
            dialogs.onModal = [&](QDialog&) { wholePicture = !view->MovedLine(); };
            // The count in the message is 2: the margin press and the undo itself, with nothing
            // for the dropped drag.
            Key(form, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(form.State().IsSolved());
            QVERIFY(!form.State().InGame);
            QCOMPARE(dialogs.messages.size(), 1);
            QCOMPARE(dialogs.messages[0].text.section(QLatin1Char('\r'), 0, 0),
                     QStringLiteral("Картинка собрана за 2 перемещений!"));
            QVERIFY(wholePicture);
            break;
        }
        case DragCut::LevelChange:
            // Changing the level during a game asks first; the answer has to be ready before the
            // trigger.
            dialogs.messageAnswers = {MsgResult::Yes};
            form.N441->trigger();
            QCOMPARE(form.State().BoardSize, 4);
            break;
        case DragCut::PictureChange:
            dialogs.messageAnswers = {MsgResult::Yes};
            form.N19->trigger();
            QVERIFY(form.N19->isChecked());
            break;
        case DragCut::LanguageChange: {
            // Goes back to Russian at the end of this block even if the comparison below fails and
            // returns early, so later tests do not run in English.
            const auto russianAgain = qScopeGuard([] { ApplyLanguage(Language::Russian); });
            ApplyLanguage(Language::English);
            QTRY_COMPARE(form.N1->title(), QStringLiteral("Game"));
            break;
        }
        case DragCut::BannerComesUp:
            // Unlike the stranger's window in the test above, the game's own banner window may
            // become active without ending the drag.
            form.tdBanner1->BannerFrm()->Show();
            QVERIFY(QTest::qWaitForWindowActive(form.tdBanner1->BannerFrm()));
            break;
        case DragCut::WindowClosed:
            form.close();
            break;
        }
        QCOMPARE(form.Play->Dragging(), dragGoesOn);
        // Waits until the menu is in Russian again after the language case, so the snapshot below
        // is taken once that change is over.
        QTRY_COMPARE(form.N1->title(), QStringLiteral("Игра"));
        // Taken after the cut and before the release, so what follows measures the release alone,
        // whatever the cut did to the board or the count.
        const BoardState cutAt = form.State();
        QTest::mouseRelease(view, Qt::LeftButton, {}, from + by);

        BoardState expected = cutAt;
        // One cell and 10 pixels snaps to one cell, so a drag that went on shifts row 1 to the
        // right by 1.
        if (dragGoesOn)
            ApplyMove(expected, Move{RowRight, 1, 1});
        QCOMPARE(form.State().Board, expected.Board);
        QCOMPARE(form.State().MoveCount, cutAt.MoveCount + (dragGoesOn ? 1 : 0));
        QVERIFY(!form.Play->Dragging());
        QVERIFY(!view->MovedLine());
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
    }

    // Runs with the slides on and checks that the board and the count are right at once, while the
    // drawn line may still be on its way.
    void slidesCatchUpAndNeverLoseAMove()
    {
        // Replaces the switched-off setting from init() before the form reads it.
        RegWriteString(Section, AnimationValue, QStringLiteral("1"));
        ScriptedDialogs dialogs;
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        form.State().InGame = true;

        // The board moves at once; the screen catches up.
        const QPoint above(TileMiddle(form, 2, 0).x(), 5);
        QTest::mouseClick(form.PaintBox, Qt::LeftButton, {}, above);
        QCOMPARE(form.State().Board, BoardAfter(3, {{ColumnUp, 2, 1}}).Board);
        QCOMPARE(form.State().MoveCount, 1);
        QVERIFY(form.Play->Slide().Running());
        QCOMPARE(form.PaintBox->MovedLine()->line, 2);

        // Input during a slide: that slide ends and the new move starts.
        Key(form, Qt::Key_Down);
        // The key before this one only showed the cursor at (0, 0), so the push takes row 0. The
        // moved line then being a row shows that the column's slide has given way.
        Key(form, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(form.State().Board, BoardAfter(3, {{ColumnUp, 2, 1}, {RowRight, 0, 1}}).Board);
        QCOMPARE(form.State().MoveCount, 2);
        QCOMPARE(form.PaintBox->MovedLine()->axis, LineAxis::Row);
        QTRY_VERIFY_WITH_TIMEOUT(!form.PaintBox->MovedLine(), 2000);

        // A dragged line slides from where it is let go.
        const int pitch = form.PaintBox->Geometry().TileHeight + 1;
        // One cell and 20 pixels: the board takes the whole cell, and the line is left 20 pixels
        // from its place, where its slide begins.
        Drag(form, 0, 1, {0, pitch + 20});
        QCOMPARE(form.State().MoveCount, 3);
        QVERIFY(form.Play->Slide().Running());
        QCOMPARE(form.PaintBox->MovedLine()->offset, 20);
        QTRY_VERIFY_WITH_TIMEOUT(!form.PaintBox->MovedLine(), 2000);

        // The solving move shows the whole picture before the message.
        dialogs.inputAnswers = {QString()};
        bool wholePicture = false;
        dialogs.onModal = [&](QDialog&) { wholePicture = !form.PaintBox->MovedLine(); };
        // Takes back the three moves above, last one first, with no wait between them, so a slide
        // may be cut short by the next move. The count comes to 3 + 3 = 6.
        form.MakeMove(Move{ColumnUp, 0, 1});
        form.MakeMove(Move{RowLeft, 0, 1});
        form.MakeMove(Move{ColumnDown, 2, 1});
        QVERIFY(!form.State().InGame);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text.section(QLatin1Char('\r'), 0, 0),
                 QStringLiteral("Картинка собрана за 6 перемещений!"));
        QVERIFY(wholePicture);
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
    }
};

// The application object must exist before any widget is built. The result of qExec, the number of
// failed tests, is the exit code. The moc include below brings in the code for the Q_OBJECT class
// declared in a .cpp, through which Qt Test finds its slots.
int main(int argc, char* argv[])
{
    PelmoraApplication app(argc, argv);
    TestPlayInput test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_play_input.moc"
