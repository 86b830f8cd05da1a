#include "app/Form1.h"
#include "app/PlayInput.h"
#include "board/view/BoardAccessible.h"
#include "board/view/BoardView.h"
#include "board/view/LineSlide.h"
#include "board/view/SpokenNotice.h"
#include "platform/store/DataFolders.h"
#include "settings/LanguageChoice.h"
#include "settings/Settings.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/util/RefusedWrites.h"

#include <QAccessible>
#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <memory>

namespace {

const QString Section = QStringLiteral("Pelmora");
const QString NumbersValue = QStringLiteral("Номера");
const QString AnimationValue = QStringLiteral("Анимация");

// A 3 × 3 shuffle of rows 0 and 1 only: row 0 twice right and row 1 once left,
// ten times over, which leaves row 0 one cell left and row 1 one cell left.
std::unique_ptr<RandomSource> TwoRowShuffle()
{
    return std::make_unique<ScriptedRandom>(QList<int>{5, 0, 0, 5, 0, 0, 2, 0, 1});
}

// What a screen reader was told: the event, the cell (-1 for the board or
// another object), the object's or cell's text of the kind the event is about.
struct Heard {
    QAccessible::Event type;
    QObject* object;
    int child;
    QString text;
    // The board whose line this is, for a notification shown; else null.
    QObject* lineOf = nullptr;
};
QList<Heard> heard;
// The number of boxes shown when each event came, to tell what came first.
const ScriptedDialogs* boxes = nullptr;
QList<qsizetype> boxesWhenHeard;

void Listen(QAccessibleEvent* event)
{
    QString text;
    if (QAccessibleInterface* iface = event->accessibleInterface())
        text = iface->text(event->type() == QAccessible::DescriptionChanged ? QAccessible::Description
                                                                            : QAccessible::Name);
    QObject* lineOf = nullptr;
    if (event->type() == QAccessible::ObjectShow && qobject_cast<SpokenNotice*>(event->object())
        && event->accessibleInterface()->role() == QAccessible::Notification)
        lineOf = event->object()->parent();
    heard.append({event->type(), event->object(), event->child(), text, lineOf});
    boxesWhenHeard.append(boxes ? boxes->messages.size() : 0);
}

// A screen reader's end of the game's accessibility: Qt hands every event to
// each accessibility bridge, whether or not a platform reader has switched
// accessibility on (which the offscreen platform never does).
class ListeningBridge final : public QAccessibleBridge {
public:
    void setRootObject(QAccessibleInterface*) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent* event) override { Listen(event); }
};

} // namespace

class ListeningBridgePlugin : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "listening_bridge.json")

public:
    QAccessibleBridge* create(const QString&) override { return new ListeningBridge; }
};

Q_IMPORT_PLUGIN(ListeningBridgePlugin)

namespace {

QList<int> CellsHeard(const BoardView* view, QAccessible::Event type)
{
    QList<int> cells;
    for (const Heard& h : heard) {
        if (h.object == view && h.type == type && h.child >= 0)
            cells.append(h.child);
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

// The lines spoken wherever the reader's focus is: the notifications of the
// board shown, in order.
QStringList LinesSpoken(const BoardView* view)
{
    QStringList said;
    for (const Heard& h : heard) {
        if (h.lineOf == view)
            said.append(h.text);
    }
    return said;
}

// The board's own descriptions told (the move counts), in order.
QStringList StatusesHeard(const BoardView* view)
{
    QStringList said;
    for (const Heard& h : heard) {
        if (h.object == view && h.type == QAccessible::DescriptionChanged && h.child < 0)
            said.append(h.text);
    }
    return said;
}

QAccessibleInterface* Board(TForm1& form)
{
    return QAccessible::queryAccessibleInterface(form.PaintBox);
}

QAccessibleInterface* Cell(TForm1& form, int row, int column)
{
    return Board(form)->tableInterface()->cellAt(row, column);
}

// The action of a cell that makes `kind`.
QString ActionName(ShiftKind kind)
{
    switch (kind) {
    case RowLeft:
        return QStringLiteral("ShiftRowLeft");
    case RowRight:
        return QStringLiteral("ShiftRowRight");
    case ColumnUp:
        return QStringLiteral("ShiftColumnUp");
    default:
        return QStringLiteral("ShiftColumnDown");
    }
}

// Makes `move` through the action of a cell on its line.
void Act(TForm1& form, const Move& move)
{
    const bool column = move.kind == ColumnUp || move.kind == ColumnDown;
    QAccessibleInterface* cell = Cell(form, column ? 1 : move.line, column ? move.line : 1);
    QVERIFY(cell && cell->actionInterface());
    cell->actionInterface()->doAction(ActionName(move.kind));
}

} // namespace

// The board as a screen reader has it: a table of cells named by their tiles,
// the changes it is told of, and the margin presses as actions; and the tile
// numbers drawn on the tiles with their item and setting.
class TestBoardAccess : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        FreshWindowSettings();
        heard.clear();
        boxesWhenHeard.clear();
        boxes = nullptr;
    }

    void cleanup() { ApplyLanguage(Language::Russian); }

    void tileNumbersItemAndSetting()
    {
        ScriptedDialogs dialogs;
        {
            TForm1 form;
            QCOMPARE(form.NumbersItem->text(), QStringLiteral("Номера на плитках"));
            QCOMPARE(form.NumbersItem->shortcut(), QKeySequence(Qt::Key_N));
            QVERIFY(form.N7->actions().contains(form.NumbersItem));
            QVERIFY(!form.NumbersItem->isChecked());
            QVERIFY(!form.PaintBox->TileNumbers());
            form.NumbersItem->trigger();
            QVERIFY(form.NumbersItem->isChecked());
            QVERIFY(form.PaintBox->TileNumbers());
            QCOMPARE(RegReadString(Section, NumbersValue, QString()), QStringLiteral("1"));
        }
        {
            // Restored at the next start; the key N switches them off.
            TForm1 form;
            QVERIFY(form.NumbersItem->isChecked());
            QVERIFY(form.PaintBox->TileNumbers());
            form.show();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            QTest::keyClick(&form, Qt::Key_N);
            QTRY_VERIFY(!form.PaintBox->TileNumbers());
            QVERIFY(!form.NumbersItem->isChecked());
            QCOMPARE(RegReadString(Section, NumbersValue, QString()), QStringLiteral("0"));

            // A refused write leaves the item, the board and the file as they were.
            const RefusedWrites refused(QDir(SettingsFolder()).absolutePath());
            form.NumbersItem->trigger();
            QVERIFY(!form.NumbersItem->isChecked());
            QVERIFY(!form.PaintBox->TileNumbers());
        }
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].icon, MsgIcon::Error);
        QCOMPARE(RegReadString(Section, NumbersValue, QString()), QStringLiteral("0"));
    }

    // The numbers show on the window's board: the corner of every tile changes,
    // and no two tiles' corners look alike.
    void tileNumbersShowOnTheBoard()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        const QImage plain = form.PaintBox->grab().toImage();
        form.NumbersItem->trigger();
        const QImage numbered = form.PaintBox->grab().toImage();
        QList<QImage> corners;
        for (int cell = 0; cell < 9; ++cell) {
            const QRect corner = form.PaintBox->CellRect(cell).adjusted(0, 0, -50, -50);
            QVERIFY2(plain.copy(corner) != numbered.copy(corner), qPrintable(QString::number(cell)));
            QVERIFY(!corners.contains(numbered.copy(corner)));
            corners.append(numbered.copy(corner));
        }
    }

    void boardIsATableOfItsTiles()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        QAccessibleInterface* board = Board(form);
        QVERIFY(board && board->tableInterface());
        QCOMPARE(board->role(), QAccessible::Table);
        QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Доска"));
        QCOMPARE(board->tableInterface()->rowCount(), 3);
        QCOMPARE(board->tableInterface()->columnCount(), 3);
        QCOMPARE(board->childCount(), 9);
        QCOMPARE(board->tableInterface()->rowDescription(1), QStringLiteral("Ряд 2"));
        QCOMPARE(board->tableInterface()->columnDescription(2), QStringLiteral("Столбец 3"));

        QAccessibleInterface* cell = Cell(form, 1, 2);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Плитка 6"));
        QCOMPARE(cell->text(QAccessible::Description), QStringLiteral("на месте"));
        QCOMPARE(cell->tableCellInterface()->rowIndex(), 1);
        QCOMPARE(cell->tableCellInterface()->columnIndex(), 2);
        QCOMPARE(cell->parent(), board);
        QCOMPARE(board->indexOfChild(cell), 5);
        QCOMPARE(board->child(5), cell);
        const QRect tile = form.PaintBox->CellRect(5);
        QCOMPARE(cell->rect(), QRect(form.PaintBox->mapToGlobal(tile.topLeft()), tile.size()));
        QCOMPARE(board->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);

        // Column 3 up: tile 6 comes to row 1, tile 3 goes round to row 3.
        PressAboveColumn(form, 2);
        QCOMPARE(Cell(form, 0, 2)->text(QAccessible::Name), QStringLiteral("Плитка 6"));
        QCOMPARE(Cell(form, 0, 2)->text(QAccessible::Description), QStringLiteral("место: ряд 2, столбец 3"));
        QCOMPARE(Cell(form, 2, 2)->text(QAccessible::Name), QStringLiteral("Плитка 3"));
        QCOMPARE(Cell(form, 2, 2)->text(QAccessible::Description), QStringLiteral("место: ряд 1, столбец 3"));
        QCOMPARE(Cell(form, 2, 0)->text(QAccessible::Description), QStringLiteral("на месте"));

        // The keyboard cursor's cell has the focus.
        QCOMPARE(board->focusChild(), nullptr);
        QTest::keyClick(&form, Qt::Key_Right);
        QTest::keyClick(&form, Qt::Key_Down);
        QCOMPARE(board->focusChild(), Cell(form, 1, 0));
        QVERIFY(Cell(form, 1, 0)->state().focused);
        QVERIFY(!Cell(form, 0, 0)->state().focused);
        QCOMPARE(CellsHeard(form.PaintBox, QAccessible::Focus), (QList<int>{0, 3}));
    }

    // After a shuffle and each move the reader is told of every cell whose tile
    // changed, of the cursor's cell and of the move count, which it speaks; the
    // count of the solving move and the end of the game are spoken before the
    // end-of-game message shows.
    void changesAreAnnounced()
    {
        ScriptedDialogs dialogs;
        dialogs.inputAnswers = {std::nullopt};
        boxes = &dialogs;
        TForm1 form;
        form.SetRandomSource(TwoRowShuffle());
        heard.clear();
        form.N2Click();
        QCOMPARE(CellsHeard(form.PaintBox, QAccessible::NameChanged), (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(CellsHeard(form.PaintBox, QAccessible::DescriptionChanged), (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(StatusesHeard(form.PaintBox), QStringList{QStringLiteral("Ход: 0")});
        QCOMPARE(LinesSpoken(form.PaintBox), QStringList{QStringLiteral("Ход: 0")});
        QCOMPARE(Cell(form, 0, 0)->text(QAccessible::Name), QStringLiteral("Плитка 2"));

        // A move by a key: the cursor's cell as it follows its tile, the row's
        // cells and the count.
        QTest::keyClick(&form, Qt::Key_Right);
        heard.clear();
        QTest::keyClick(&form, Qt::Key_D);
        QCOMPARE(CellsHeard(form.PaintBox, QAccessible::NameChanged), (QList<int>{0, 1, 2}));
        QCOMPARE(CellsHeard(form.PaintBox, QAccessible::Focus), QList<int>{1});
        QCOMPARE(StatusesHeard(form.PaintBox), QStringList{QStringLiteral("Ход: 1")});
        QCOMPARE(LinesSpoken(form.PaintBox), QStringList{QStringLiteral("Ход: 1")});
        QCOMPARE(heard.last().text, QStringLiteral("Ход: 1"));
        QCOMPARE(Board(form)->text(QAccessible::Description), QStringLiteral("Ход: 1"));

        // The solving move by an action: told before the end-of-game message.
        heard.clear();
        boxesWhenHeard.clear();
        Act(form, Move{RowRight, 1, 1});
        QVERIFY(!form.State().InGame);
        QCOMPARE(CellsHeard(form.PaintBox, QAccessible::NameChanged), (QList<int>{3, 4, 5}));
        QCOMPARE(StatusesHeard(form.PaintBox), QStringList{QStringLiteral("Ход: 2")});
        QCOMPARE(LinesSpoken(form.PaintBox),
                 (QStringList{QStringLiteral("Ход: 2"), QStringLiteral("Картинка собрана за 2 перемещений!")}));
        for (qsizetype i = 0; i < heard.size(); ++i) {
            if (heard[i].object == form.PaintBox || heard[i].lineOf == form.PaintBox)
                QCOMPARE(boxesWhenHeard[i], 0);
        }
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages[0].text.startsWith(QStringLiteral("Картинка собрана за 2 перемещений!")));

        // Outside a game a move tells its cells, and no count.
        heard.clear();
        Act(form, Move{ColumnDown, 0, 1});
        QCOMPARE(CellsHeard(form.PaintBox, QAccessible::NameChanged), (QList<int>{0, 3, 6}));
        QVERIFY(StatusesHeard(form.PaintBox).isEmpty());
        QVERIFY(LinesSpoken(form.PaintBox).isEmpty());
    }

    // A reader that comes to a spoken line only after several more were said
    // still reads it as it was said.
    void linesStayAsSaidUntilRead()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        form.SetRandomSource(TwoRowShuffle());
        form.N2Click();
        heard.clear();
        QStringList expected;
        for (int move = 1; move <= 6; ++move) {
            Act(form, Move{move % 2 ? ColumnDown : ColumnUp, 2, 1});
            expected.append(QStringLiteral("Ход: %1").arg(move));
        }
        form.ShowHint();
        QTRY_VERIFY(form.PaintBox->Hint().has_value());
        expected.append(QStringLiteral("Подсказка: %1").arg(SpokenMove(*form.PaintBox->Hint())));
        QCOMPARE(LinesSpoken(form.PaintBox), expected);
        QStringList readLate;
        for (const Heard& h : heard) {
            if (h.lineOf == form.PaintBox)
                readLate.append(QAccessible::queryAccessibleInterface(h.object)->text(QAccessible::Name));
        }
        QCOMPARE(readLate, expected);
    }

    // A hint is told as the move it lights.
    void hintIsSpoken()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        Act(form, Move{RowRight, 0, 1});
        heard.clear();
        form.ShowHint();
        QTRY_VERIFY(form.PaintBox->Hint().has_value());
        QCOMPARE(*form.PaintBox->Hint(), (Move{RowLeft, 0, 1}));
        QCOMPARE(StatusesHeard(form.PaintBox), QStringList{QStringLiteral("Подсказка: Сдвинуть ряд 1 влево")});
        QCOMPARE(LinesSpoken(form.PaintBox), QStringList{QStringLiteral("Подсказка: Сдвинуть ряд 1 влево")});
    }

    void actionsMakeMovesAsPresses_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("name");
        QTest::newRow("row left") << int(RowLeft) << 1 << QStringLiteral("Сдвинуть ряд 2 влево");
        QTest::newRow("row right") << int(RowRight) << 0 << QStringLiteral("Сдвинуть ряд 1 вправо");
        QTest::newRow("column up") << int(ColumnUp) << 2 << QStringLiteral("Сдвинуть столбец 3 вверх");
        QTest::newRow("column down") << int(ColumnDown) << 1 << QStringLiteral("Сдвинуть столбец 2 вниз");
    }

    void actionsMakeMovesAsPresses()
    {
        QFETCH(int, kind);
        QFETCH(int, line);
        QFETCH(QString, name);
        const Move move{ShiftKind(kind), line, 1};
        ScriptedDialogs dialogs;
        TForm1 form;
        form.SetRandomSource(TwoRowShuffle());

        // Outside a game: the line shifts, nothing is counted.
        Act(form, move);
        QCOMPARE(form.State().Board, BoardAfter(BoardState{}, {move}).Board);
        QCOMPARE(form.State().MoveCount, 0);

        form.N2Click();
        const BoardState shuffled = form.State();
        const bool column = move.kind == ColumnUp || move.kind == ColumnDown;
        QAccessibleInterface* cell = Cell(form, column ? 2 : line, column ? line : 0);
        QAccessibleActionInterface* actions = cell->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames().size(), 4);
        QCOMPARE(actions->localizedActionName(ActionName(move.kind)), name);
        actions->doAction(ActionName(move.kind));
        QCOMPARE(form.State().Board, BoardAfter(shuffled, {move}).Board);
        QCOMPARE(form.State().MoveCount, 1);
        QCOMPARE(form.StatusText->text(), QStringLiteral("Ход: 1"));
        // One action in the history, as a press.
        QVERIFY(form.UndoItem->isEnabled());
        form.UndoMove();
        QCOMPARE(form.State().Board, shuffled.Board);
        QCOMPARE(form.State().MoveCount, 2);
        QVERIFY(!form.UndoItem->isEnabled());
    }

    // An action while a line is dragged or slides makes its one move: the drag
    // ends uncounted and its release later makes nothing, the slide ends first.
    void actionCutsAcrossADragOrASlide_data()
    {
        QTest::addColumn<bool>("drag");
        QTest::newRow("during a drag") << true;
        QTest::newRow("during a slide") << false;
    }

    void actionCutsAcrossADragOrASlide()
    {
        QFETCH(bool, drag);
        RegWriteString(Section, AnimationValue, QStringLiteral("1"));
        ScriptedDialogs dialogs;
        TForm1 form;
        form.SetRandomSource(TwoRowShuffle());
        QVERIFY(ShowOnScreen(form));
        form.N2Click();
        BoardState expected = form.State();
        int counted = 0;
        const QPoint from = TileMiddle(form, 0, 2);
        const QPoint to = from + QPoint(form.PaintBox->Geometry().TileWidth + 1, 0);
        if (drag) {
            QTest::mousePress(form.PaintBox, Qt::LeftButton, {}, from);
            for (int step = 1; step <= 8; ++step)
                QTest::mouseMove(form.PaintBox, from + (to - from) * step / 8);
            QVERIFY(form.Play->Dragging());
        } else {
            PressAboveColumn(form, 1);
            expected = BoardAfter(expected, {Move{ColumnUp, 1, 1}});
            ++counted;
            QVERIFY(form.Play->Slide().Running());
        }
        const Move action{ColumnDown, 2, 1};
        Act(form, action);
        expected = BoardAfter(expected, {action});
        ++counted;
        QVERIFY(!form.Play->Dragging());
        if (drag)
            QTest::mouseRelease(form.PaintBox, Qt::LeftButton, {}, to);
        QCOMPARE(form.State().Board, expected.Board);
        QCOMPARE(form.State().MoveCount, counted);
        QTRY_VERIFY(!form.Play->Slide().Running());
        QVERIFY(!form.PaintBox->MovedLine());
    }

    // A modal window keeps the actions from the board, as it keeps the mouse.
    void modalWindowBlocksActions()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        form.N2Click();
        const BoardState before = form.State();
        {
            QDialog question(&form);
            question.setWindowModality(Qt::ApplicationModal);
            question.show();
            QVERIFY(QTest::qWaitForWindowExposed(&question));
            Act(form, Move{RowLeft, 0, 1});
            QCOMPARE(form.State().Board, before.Board);
            QCOMPARE(form.State().MoveCount, 0);
        }
        Act(form, Move{RowLeft, 0, 1});
        QCOMPARE(form.State().MoveCount, 1);
    }

    // A reader holding the board through a change of level gets the new size and
    // lets go of the old cells; a change of language gives the new texts.
    void readerFollowsLevelAndLanguage()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        QAccessibleInterface* oldCell = Cell(form, 2, 2);
        const QAccessible::Id oldId = QAccessible::uniqueId(oldCell);
        QVERIFY(QAccessible::accessibleInterface(oldId));
        heard.clear();
        form.N441->trigger();
        QCOMPARE(form.State().BoardSize, 4);
        // A reader that listens lets go of them at the reset it is told of, any
        // other at its next question; until then they tell nothing.
        QVERIFY(!oldCell->isValid());
        QVERIFY(oldCell->text(QAccessible::Name).isEmpty());
        const bool reset = std::any_of(heard.cbegin(), heard.cend(), [&](const Heard& h) {
            return h.object == form.PaintBox && h.type == QAccessible::TableModelChanged;
        });
        QVERIFY(reset);
        QAccessibleInterface* board = Board(form);
        QCOMPARE(board->tableInterface()->rowCount(), 4);
        QCOMPARE(board->childCount(), 16);
        QCOMPARE(Cell(form, 3, 3)->text(QAccessible::Name), QStringLiteral("Плитка 16"));
        QVERIFY(!QAccessible::accessibleInterface(oldId));
        QVERIFY(!Cell(form, 4, 0));

        // Back to a smaller board: no cell of the larger one is handed out.
        QAccessibleInterface* held = Cell(form, 3, 3);
        const QAccessible::Id heldId = QAccessible::uniqueId(held);
        form.N331->trigger();
        QCOMPARE(board->childCount(), 9);
        QVERIFY(!board->child(15));
        QVERIFY(board->child(8)->isValid());
        QVERIFY(!QAccessible::accessibleInterface(heldId));

        form.PaintBox->ShiftTiles(RowLeft, 0, 0);
        heard.clear();
        ApplyLanguage(Language::English);
        QTRY_COMPARE(CellsHeard(form.PaintBox, QAccessible::NameChanged), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
        QCOMPARE(heard.last().text, QStringLiteral("in place"));
        QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Board"));
        QCOMPARE(Cell(form, 0, 0)->text(QAccessible::Name), QStringLiteral("Tile 2"));
        QCOMPARE(Cell(form, 0, 0)->text(QAccessible::Description), QStringLiteral("home: row 1, column 2"));
        QCOMPARE(Cell(form, 1, 1)->text(QAccessible::Description), QStringLiteral("in place"));
        QCOMPARE(Cell(form, 0, 1)->actionInterface()->localizedActionName(QStringLiteral("ShiftColumnDown")),
                 QStringLiteral("Shift column 2 down"));
        QTRY_COMPARE(form.NumbersItem->text(), QStringLiteral("Tile numbers"));
    }
};

QTEST_MAIN(TestBoardAccess)
#include "test_board_access.moc"
