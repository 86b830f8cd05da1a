#include "board/game/BoardModel.h"
#include "board/game/KeyboardCursor.h"
#include "board/game/Move.h"
#include "board/shuffle/SeededShuffle.h"
#include "scores/best/ResultsFile.h"
#include "tests/e2e/GameDriver.h"
#include "tests/e2e/XSession.h"

#include <QFile>
#include <QTest>

#include <vector>

using namespace GameDriver;

namespace {

// The seed of the shuffle, for the game and for this test alike.
const QByteArray Seed = QByteArrayLiteral("20261215");
const QString PlayerName = QStringLiteral("Kira Keys");
// A fresh player's board: the mouse at 3 × 3.
constexpr int Level = 3;
constexpr int PictureId = 3;
// The keyboard cursor's frame lies in the outer pixels of its tile.
constexpr int CursorFrameWidth = 3;

// Consecutive shifts of one line the same way, as one move of several cells.
std::vector<Move> Merged(const std::vector<Move>& shifts)
{
    std::vector<Move> moves;
    for (const Move& shift : shifts) {
        if (!moves.empty() && moves.back().kind == shift.kind && moves.back().line == shift.line)
            moves.back().cells += shift.cells;
        else
            moves.push_back(shift);
    }
    return moves;
}

} // namespace

// A whole game in the real window, with the slides on and then off: the keyboard
// cursor and Shift+arrows or W/A/S/D push lines, drags of tiles move them whole
// cells, and the result reaches the best-results table.
class TestPlayE2e : public QObject {
    Q_OBJECT

private:
    PrivateGame own_;
    GameProcess game_;
    QString window_;
    QPoint paint_;
    BoardGeometry geometry_;
    KeyboardCursor cursor_;

    // Moves the cursor onto the line, then pushes it one cell.
    void PushByKeys(const Move& shift, bool letter)
    {
        const bool column = shift.kind == ColumnUp || shift.kind == ColumnDown;
        while ((column ? cursor_.col : cursor_.row) != shift.line) {
            XSession::Key(column ? QStringLiteral("Right") : QStringLiteral("Down"));
            cursor_.Step(column ? 1 : 0, column ? 0 : 1, Level);
        }
        static const char* const arrows[] = {"shift+Up", "shift+Down", "shift+Left", "shift+Right"};
        static const char* const letters[] = {"w", "s", "a", "d"};
        XSession::Key(QString::fromLatin1(letter ? letters[shift.kind] : arrows[shift.kind]));
        cursor_.Follow(shift, Level);
    }

    // Presses on a tile of the move's line and drags it the move's cells along,
    // in small steps as a hand would.
    void DragLine(const Move& move)
    {
        const bool row = move.kind == RowLeft || move.kind == RowRight;
        const int forward = move.kind == RowRight || move.kind == ColumnDown ? 1 : -1;
        const int cell = row ? move.line * Level + 1 : Level + move.line;
        const QPoint from = paint_
            + QPoint(CellLeft(geometry_, Level, cell) + geometry_.TileWidth / 2,
                     CellTop(geometry_, Level, cell) + geometry_.TileHeight / 2);
        const int distance = forward * move.cells * ((row ? geometry_.TileWidth : geometry_.TileHeight) + 1);
        const QPoint by = row ? QPoint(distance, 0) : QPoint(0, distance);
        XSession::XDo({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                       QStringLiteral("mousedown"), QStringLiteral("1")});
        constexpr int Steps = 12;
        for (int step = 1; step <= Steps; ++step) {
            const QPoint at = from + by * step / Steps;
            XSession::XDo({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        }
        XSession::XDo({QStringLiteral("mouseup"), QStringLiteral("1")});
    }

    // "Игра", then "Анимация", two items above "Выход" at the bottom of the menu.
    void SwitchAnimation()
    {
        QVERIFY2(!OpenGameMenu(window_).isEmpty(), "the menu \"Игра\" did not open");
        XSession::Key(QStringLiteral("Up"));
        XSession::Key(QStringLiteral("Up"));
        XSession::Key(QStringLiteral("Up"));
        XSession::Key(QStringLiteral("Return"));
        XSession::Focus(window_);
    }

private slots:
    void initTestCase()
    {
#ifndef PELMORA_TEST_HOOKS
        QSKIP("the game replays a known shuffle only in builds with PELMORA_TEST_HOOKS");
#endif
        own_.Prepare(QStringLiteral(PELMORA_BINARY));
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(!BuiltinPicture(PictureId).isNull());
    }

    void playsByKeysAndDrags()
    {
        const QImage mouse = BuiltinPicture(PictureId);
        game_.Start(own_.Program(), WithSeed(XSession::FreshPlayer(own_.Home()), Seed));
        QVERIFY(!QTest::currentTestFailed());
        window_ = game_.Window();

        BoardState board;
        board.Reset(Level);
        QString mismatch = WaitForBoard(mouse, board, CursorFrameWidth);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("first start: ") + mismatch));
        paint_ = FindPaintArea(XSession::Grab());
        geometry_ = ComputeGeometry(mouse.width(), mouse.height(), Level);

        // The same seed gives this test the shuffle that Start is about to make.
        std::vector<Move> undo;
        ShuffleRandom random(Seed.toULongLong());
        Putanica(Level, random, [&](int kind, int col, int row) {
            board.Shift(kind, col, row);
            if (kind >= ColumnUp && kind <= RowRight) {
                const Move shift{ShiftKind(kind), kind <= ColumnDown ? col : row, 1};
                undo.insert(undo.begin(), Inverse(shift));
            }
        });
        if (board.IsSolved())
            undo = {{RowLeft, 0, 1}, {RowRight, 0, 1}};
        XSession::Focus(window_);
        XSession::Key(QStringLiteral("F2"));
        mismatch = WaitForBoard(mouse, board, CursorFrameWidth);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after Start: ") + mismatch));

        // The first key only shows the cursor on the top-left tile.
        XSession::Key(QStringLiteral("Right"));
        cursor_ = KeyboardCursor{0, 0, true};

        // Moves by turns: one pushed cell by cell with keys, the next dragged whole.
        const std::vector<Move> moves = Merged(undo);
        QVERIFY2(moves.size() >= 4, "the shuffle leaves too few moves to play both ways with and without slides");
        int counted = 0;
        bool letter = false;
        bool solved = false;
        for (size_t i = 0; i < moves.size() && !solved; ++i) {
            if (i == moves.size() / 2) {
                SwitchAnimation();
                if (QTest::currentTestFailed())
                    return;
            }
            const Move& move = moves[i];
            if (i % 2 == 0) {
                for (int cell = 0; cell < move.cells && !solved; ++cell) {
                    PushByKeys(Move{move.kind, move.line, 1}, letter);
                    letter = !letter;
                    ApplyMove(board, Move{move.kind, move.line, 1});
                    ++counted;
                    solved = board.IsSolved();
                }
            } else {
                DragLine(move);
                ApplyMove(board, move);
                cursor_.Follow(move, Level);
                counted += move.cells;
                solved = board.IsSolved();
            }
            if (solved)
                break;
            // The message box of a solved game would cover the board, so only the
            // moves before the last are watched on the screen.
            mismatch = WaitForBoard(mouse, board, CursorFrameWidth);
            QVERIFY2(mismatch.isEmpty(),
                     qPrintable(QStringLiteral("after move %1 (%2): ").arg(i).arg(i % 2 ? "drag" : "keys") + mismatch));
        }
        QVERIFY(solved);
        qInfo("%d moves counted, made in %d turns of keys or a drag", counted, int(moves.size()));

        FinishGame(window_, PlayerName);
        QVERIFY(!QTest::currentTestFailed());

        game_.Exit();

        const ResultPlace best = ReadResultPlace(own_.ResultsPath(), QByteArray::number(Level), 0);
        QCOMPARE(best.points, QByteArray::number(counted).rightJustified(PointsLength, '0'));
        QCOMPARE(best.name, PlayerName.toLatin1().leftJustified(NameLength, ' '));
        // The slides were switched off on the way, and that is kept.
        QFile store(own_.HomeFile(QStringLiteral("config/Tandrel/registry.reg")));
        QVERIFY(store.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(store.readAll()).contains(QStringLiteral("\"Анимация\"=\"0\"")));
    }
};

QTEST_GUILESS_MAIN(TestPlayE2e)
#include "test_play_e2e.moc"
