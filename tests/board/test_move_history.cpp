#include "board/game/BoardModel.h"
#include "board/game/Move.h"
#include "board/game/MoveHistory.h"
#include "board/solver/HintPlan.h"
#include "board/solver/Solver.h"

#include <QTest>

namespace {

// The actions of the tables: a, b and c are made, u undoes, r redoes, x clears.
Move Action(QChar letter)
{
    switch (letter.unicode()) {
    case 'a':
        return Move{RowRight, 0, 1};
    case 'b':
        return Move{ColumnUp, 2, 1};
    default:
        return Move{RowLeft, 1, 3};
    }
}

BoardState Solved(int n)
{
    BoardState state;
    state.Reset(n);
    return state;
}

} // namespace

class TestMoveHistory : public QObject {
    Q_OBJECT

private slots:
    void actionSequences_data();
    void actionSequences();
    void hintPlanFollowsThePlayer();
};

void TestMoveHistory::actionSequences_data()
{
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("made");
    QTest::addColumn<bool>("canUndo");
    QTest::addColumn<bool>("canRedo");
    QTest::newRow("nothing") << ""
                             << "" << false << false;
    QTest::newRow("one action") << "a"
                                << "a" << true << false;
    QTest::newRow("undone") << "au"
                            << "" << false << true;
    QTest::newRow("undone and redone") << "aur"
                                       << "a" << true << false;
    QTest::newRow("three, two undone") << "abcuu"
                                       << "a" << true << true;
    QTest::newRow("drag of three cells undone at once") << "acu"
                                                        << "a" << true << true;
    QTest::newRow("all undone, all redone") << "abcuuurrr"
                                            << "abc" << true << false;
    QTest::newRow("new action after undo drops the redo") << "abuc"
                                                          << "ac" << true << false;
    QTest::newRow("undo past the start does nothing") << "auuu"
                                                      << "" << false << true;
    QTest::newRow("redo past the end does nothing") << "abuurrrr"
                                                    << "ab" << true << false;
    QTest::newRow("cleared") << "abux"
                             << "a" << false << false;
    QTest::newRow("cleared, then played on") << "abxcu"
                                             << "ab" << false << true;
}

// The window's way: an action is recorded and made, an undo or redo made as it is
// returned (only when the item is enabled). The board must end where the actions
// that still stand would have put it.
void TestMoveHistory::actionSequences()
{
    QFETCH(QString, actions);
    QFETCH(QString, made);
    QFETCH(bool, canUndo);
    QFETCH(bool, canRedo);
    MoveHistory history;
    BoardState board = Solved(5);
    for (QChar letter : actions) {
        if (letter == 'u' && history.CanUndo()) {
            ApplyMove(board, history.Undo());
        } else if (letter == 'r' && history.CanRedo()) {
            ApplyMove(board, history.Redo());
        } else if (letter == 'x') {
            history.Clear();
        } else if (letter != 'u' && letter != 'r') {
            history.Record(Action(letter));
            ApplyMove(board, Action(letter));
        }
    }
    BoardState expected = Solved(5);
    for (QChar letter : made)
        ApplyMove(expected, Action(letter));
    QCOMPARE(board.Board, expected.Board);
    QCOMPARE(history.CanUndo(), canUndo);
    QCOMPARE(history.CanRedo(), canRedo);
}

// A plan of a three-cell move and a one-cell move is shown one cell at a time;
// the same step again while it is not made; nothing once the player leaves it.
void TestMoveHistory::hintPlanFollowsThePlayer()
{
    BoardState board = Solved(5);
    ApplyMove(board, Move{ColumnUp, 4, 1});
    ApplyMove(board, Move{RowLeft, 2, 3});
    const std::vector<Move> plan{Move{RowRight, 2, 3}, Move{ColumnDown, 4, 1}};
    HintPlan hints;
    hints.Set(board.Board, 5, plan);
    const Move oneRight{RowRight, 2, 1};
    QCOMPARE(hints.NextFor(board.Board), std::optional<Move>(oneRight));
    QCOMPARE(hints.NextFor(board.Board), std::optional<Move>(oneRight));
    for (int made = 1; made <= 2; ++made) {
        ApplyMove(board, oneRight);
        QCOMPARE(hints.NextFor(board.Board), std::optional<Move>(oneRight));
    }
    ApplyMove(board, oneRight);
    QCOMPARE(hints.NextFor(board.Board), std::optional<Move>(Move{ColumnDown, 4, 1}));

    BoardState elsewhere = board;
    ApplyMove(elsewhere, Move{ColumnDown, 0, 1});
    QCOMPARE(hints.NextFor(elsewhere.Board), std::nullopt);

    ApplyMove(board, Move{ColumnDown, 4, 1});
    QVERIFY(board.IsSolved());
    QCOMPARE(hints.NextFor(board.Board), std::nullopt);
    hints.Clear();
    QCOMPARE(hints.NextFor(Solved(5).Board), std::nullopt);
}

QTEST_GUILESS_MAIN(TestMoveHistory)
#include "test_move_history.moc"
