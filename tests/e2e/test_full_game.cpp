#include "tests/e2e/GameScreen.h"
#include "tests/e2e/XSession.h"

#include "board/BoardModel.h"
#include "scores/ResultsFile.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace GameScreen;

namespace {

const QString MainTitle = QStringLiteral("Пельмора");
// The class of every window of the program; its menus have no title.
const QString Program = QStringLiteral("pelmora");
// The seed of the shuffle, for the game and for this test alike.
const QByteArray Seed = QByteArrayLiteral("20240917");
const QString PlayerName = QStringLiteral("Tessa Player");
constexpr int Level = 4;
constexpr int WaitMs = 20000;

struct Shift {
    int kind;
    int col;
    int row;
};

Shift Inverse(const Shift& shift)
{
    static constexpr int undo[] = {ColumnDown, ColumnUp, RowRight, RowLeft};
    return {undo[shift.kind], shift.col, shift.row};
}

// The middle of the margin band whose press asks for `shift`, in paint-area pixels.
QPoint PressPoint(const BoardGeometry& g, int boardSize, const Shift& shift)
{
    const int columnMiddle = CellLeft(g, boardSize, shift.col) + g.TileWidth / 2;
    const int rowMiddle = CellTop(g, boardSize, shift.row * boardSize) + g.TileHeight / 2;
    switch (shift.kind) {
    case ColumnUp: return {columnMiddle, Margin / 2};
    case ColumnDown: return {columnMiddle, (g.Ey + g.PaintHeight) / 2};
    case RowLeft: return {Margin / 2, rowMiddle};
    default: return {(g.Ex + g.PaintWidth) / 2, rowMiddle};
    }
}

BoardState SolvedBoard(int boardSize)
{
    BoardState board;
    board.Reset(boardSize);
    return board;
}

} // namespace

// Plays a whole game in the real window as a player would, then starts the
// program again to see that it remembers the level, the picture and the result.
class TestFullGame : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    QTemporaryDir programDir_;
    QString program_;
    QProcess game_;
    QString window_;

    QString ResultsPath() const { return programDir_.filePath(QStringLiteral("pelmora.ini")); }

    void StartGame()
    {
        QProcessEnvironment env = XSession::FreshPlayer(home_.path());
        env.insert(QStringLiteral("PELMORA_TEST_SEED"), QString::fromLatin1(Seed));
        game_.setProcessEnvironment(env);
        // What the game reports on its error output belongs in this test's log.
        game_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        game_.start(program_, {});
        QVERIFY(game_.waitForStarted());
        window_ = XSession::WaitForWindow(MainTitle);
        QVERIFY2(!window_.isEmpty(), game_.state() == QProcess::Running
                                         ? "the game window did not appear"
                                         : qPrintable(QStringLiteral("the game ended at once, exit code %1")
                                                          .arg(game_.exitCode())));
    }

    // Ends the program with its own Exit shortcut.
    void ExitGame()
    {
        XSession::Focus(window_);
        XSession::Key(QStringLiteral("alt+F4"));
        QVERIFY2(game_.waitForFinished(WaitMs), "Alt+F4 did not end the game");
        QCOMPARE(game_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game_.exitCode(), 0);
    }

    static void Press(const QString& key, int times)
    {
        for (int i = 0; i < times; ++i)
            XSession::Key(key);
    }

private slots:
    void initTestCase()
    {
#ifndef PELMORA_TEST_HOOKS
        QSKIP("the game replays a known shuffle only in builds with PELMORA_TEST_HOOKS");
#endif
        QVERIFY(home_.isValid() && programDir_.isValid());
        program_ = CopyOfTheGame(QStringLiteral(PELMORA_BINARY), programDir_.path());
        QVERIFY(!program_.isEmpty());
        QVERIFY(!BuiltinPicture(3).isNull() && !BuiltinPicture(4).isNull());
    }

    void playsAGameAndRemembersIt()
    {
        const QImage mouse = BuiltinPicture(3);
        const QImage cat = BuiltinPicture(4);

        StartGame();
        QVERIFY(!QTest::currentTestFailed());
        // Fresh folders: the mouse at 3 × 3.
        QString mismatch = WaitForBoard(mouse, SolvedBoard(3));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("first start: ") + mismatch));

        // "Игра", then the fourth item down, past "Старт", "Стоп" and "3 х 3".
        QString menu = OpenGameMenu(window_);
        QVERIFY2(!menu.isEmpty(), "the menu \"Игра\" did not open");
        Press(QStringLiteral("Down"), 4);
        XSession::Key(QStringLiteral("Return"));
        mismatch = WaitForBoard(mouse, SolvedBoard(Level));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after \"4 х 4\": ") + mismatch));

        // "Рисунок", the next menu: it opens on "Клубничка"; "Кошка" is three further down.
        menu = OpenGameMenu(window_);
        QVERIFY2(!menu.isEmpty(), "the menu \"Игра\" did not open");
        XSession::Key(QStringLiteral("Right"));
        QVERIFY2(!XSession::WaitForProgramWindow(Program, {window_, menu}).isEmpty(),
                 "the menu \"Рисунок\" did not open");
        Press(QStringLiteral("Down"), 3);
        XSession::Key(QStringLiteral("Return"));
        mismatch = WaitForBoard(cat, SolvedBoard(Level));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after \"Кошка\": ") + mismatch));

        // The same seed gives this test the shuffle that Start is about to make.
        BoardState board = SolvedBoard(Level);
        std::vector<Shift> shuffle;
        qputenv("PELMORA_TEST_SEED", Seed);
        TimeSeededRandom random;
        Putanica(Level, random, [&](int kind, int col, int row) {
            board.Shift(kind, col, row);
            shuffle.push_back({kind, col, row});
        });
        QCOMPARE(int(shuffle.size()), 10 * Level);

        XSession::Focus(window_);
        XSession::Key(QStringLiteral("F2"));
        mismatch = WaitForBoard(cat, board);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after Start: ") + mismatch));

        // Undo the shuffle from its last shift back. The game ends at the first
        // solved board after a counted move; a shuffle that left the board solved
        // needs a move and its undoing.
        std::vector<Shift> presses;
        if (board.IsSolved()) {
            presses = {{RowLeft, 0, 0}, {RowRight, 0, 0}};
        } else {
            for (auto shift = shuffle.rbegin(); shift != shuffle.rend(); ++shift)
                presses.push_back(Inverse(*shift));
        }
        const BoardGeometry g = ComputeGeometry(cat.width(), cat.height(), Level);
        const QPoint paint = FindPaintArea(XSession::Grab());
        QVERIFY(paint.x() >= 0);
        int moves = 0;
        for (const Shift& press : presses) {
            board.Shift(press.kind, press.col, press.row);
            ++moves;
            XSession::Click(paint + PressPoint(g, Level, press));
            if (board.IsSolved())
                break;
            // The message box of a solved game would cover the board, so only
            // the moves before the last are watched on the screen.
            mismatch = WaitForBoard(cat, board);
            QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after move %1: ").arg(moves) + mismatch));
        }
        QVERIFY(board.IsSolved());
        const QString dayPlayed = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));

        const QString endOfGame = PassEndOfGame(window_, PlayerName);
        QVERIFY2(endOfGame.isEmpty(), qPrintable(endOfGame));
        const QString dayClosed = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));

        ExitGame();
        if (QTest::currentTestFailed())
            return;

        const ResultPlace best = ReadResultPlace(ResultsPath(), QByteArray::number(Level), 0);
        QCOMPARE(best.points, QByteArray::number(moves).rightJustified(PointsLength, '0'));
        QCOMPARE(best.name, PlayerName.toLatin1().leftJustified(NameLength, ' '));
        QVERIFY2(best.date == dayPlayed.toLatin1() || best.date == dayClosed.toLatin1(), best.date.constData());
        const ResultPlace second = ReadResultPlace(ResultsPath(), QByteArray::number(Level), 1);
        QCOMPARE(second.points, QByteArray(EmptyPoints));
        QCOMPARE(second.name, QByteArray(NameLength, ' '));

        // Started again with the same folders: the cat at 4 × 4, whole.
        StartGame();
        QVERIFY(!QTest::currentTestFailed());
        mismatch = WaitForBoard(cat, SolvedBoard(Level));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after the restart: ") + mismatch));
        ExitGame();
    }
};

QTEST_GUILESS_MAIN(TestFullGame)
#include "test_full_game.moc"
