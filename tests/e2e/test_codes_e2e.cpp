#include "board/game/BoardModel.h"
#include "board/shuffle/DailyPuzzle.h"
#include "scores/best/ResultsFile.h"
#include "tests/e2e/GameDriver.h"
#include "tests/e2e/XSession.h"

#include <QTemporaryDir>
#include <QTest>

using namespace GameDriver;

namespace {

// A 4 × 4 shuffle: seed 20240917.
const QString Code = QStringLiteral("4-00K9-PGN4");
const QByteArray CodeSeed = QByteArrayLiteral("20240917");
constexpr int CodeSize = 4;
const QString PlayCodeBoxTitle = QStringLiteral("Играть по коду");

} // namespace

// Shuffle codes in the real window: a code typed into "Игра → Играть по коду…",
// the same shuffle again, and the command line's --code and --daily.
class TestCodesE2e : public QObject {
    Q_OBJECT

private:
    PrivateGame own_;

    // Chooses the item `up` places above the bottom of the "Игра" menu: "Выход"
    // is 1, "Статистика" 2, "Анимация" 3, "Код перемешивания…" 4, "Сыграть это
    // перемешивание снова" 5 and "Играть по коду…" 6. Before the first game the
    // keys pass over the two greyed-out items, and "Играть по коду…" is 4.
    static void ChooseFromTheBottom(GameProcess& game, int up)
    {
        QVERIFY2(!game.OpenGameMenu().isEmpty(), "the menu \"Игра\" did not open");
        Press(QStringLiteral("Up"), up);
        XSession::Key(QStringLiteral("Return"));
    }

private slots:
    void initTestCase()
    {
        own_.Prepare(QStringLiteral(PELMORA_BINARY));
        QVERIFY(!QTest::currentTestFailed());
    }

    // A code typed in, played to the end, then the same shuffle again from the
    // menu: the same board both times, and the second time, a shuffle played
    // before, the result is told but no name is asked and the best results
    // keep the first.
    void playsACodeAndPlaysItAgain()
    {
        QTemporaryDir home;
        const QImage mouse = BuiltinPicture(3);
        GameProcess game;
        game.Start(own_.Program(), XSession::FreshPlayer(home.path()));
        QVERIFY(!QTest::currentTestFailed());
        QString mismatch = WaitForBoard(mouse, SolvedBoard(3));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("first start: ") + mismatch));

        ChooseFromTheBottom(game, 4);
        const QString box = TakeBox(PlayCodeBoxTitle);
        QVERIFY2(!box.isEmpty(), "no box \"Играть по коду\"");
        // As a player may type it: small letters, no dashes.
        XSession::Type(QStringLiteral("400k9pgn4"));
        XSession::Key(QStringLiteral("Return"));
        QVERIFY2(XSession::WaitUntilHidden(PlayCodeBoxTitle, box), "the code box did not close");

        BoardState board;
        const std::vector<Shift> shuffle = KnownShuffle(CodeSize, CodeSeed, board);
        const BoardState shuffled = board;
        mismatch = WaitForBoard(mouse, board);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after the code: ") + mismatch));
        const int firstMoves = Play(mouse, board, PressesToSolve(shuffle, board));
        QVERIFY(!QTest::currentTestFailed());
        FinishGame(game.Window(), QStringLiteral("First Try"));
        QVERIFY(!QTest::currentTestFailed());

        ChooseFromTheBottom(game, 5);
        board = shuffled;
        mismatch = WaitForBoard(mouse, board);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("played again: ") + mismatch));
        const int secondMoves = Play(mouse, board, PressesToSolve(shuffle, board));
        QVERIFY(!QTest::currentTestFailed());
        const QString solvedBox = TakeBox(MainTitle, {game.Window()});
        QVERIFY2(!solvedBox.isEmpty(), "no end-of-game message the second time");
        XSession::Key(QStringLiteral("Return"));
        QVERIFY2(XSession::WaitUntilHidden(MainTitle, solvedBox), "the message box did not close");
        QVERIFY2(XSession::WaitForWindow(NameBoxTitle, 1500).isEmpty(), "a shuffle played before asked for a name");
        game.Exit();

        QCOMPARE(secondMoves, firstMoves);
        const ResultPlace best = ReadResultPlace(own_.ResultsPath(), QByteArray::number(CodeSize), 0);
        QCOMPARE(best.points, QByteArray::number(firstMoves).rightJustified(PointsLength, '0'));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("badCode");
        QTest::newRow("--code") << QStringList{QStringLiteral("--code"), Code} << CodeSize << false;
        QTest::newRow("--daily") << QStringList{QStringLiteral("--daily")} << 3 << false;
        QTest::newRow("a bad code") << QStringList{QStringLiteral("--code"), QStringLiteral("4-00K9-PGN5")} << 3
                                    << true;
    }

    // The game opens on the shuffle asked for; a bad code is told and the game
    // opens as usual, on the whole picture.
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, size);
        QFETCH(bool, badCode);
        QTemporaryDir home;
        const QImage mouse = BuiltinPicture(3);
        const QByteArray seed = arguments.first() == QStringLiteral("--daily")
            ? QByteArray::number(DailySeed(DailyPuzzleDay(), size))
            : CodeSeed;
        GameProcess game;
        game.Start(own_.Program(), XSession::FreshPlayer(home.path()), arguments);
        QVERIFY(!QTest::currentTestFailed());
        BoardState board = SolvedBoard(size);
        if (badCode) {
            const QString box = TakeBox(MainTitle, {game.Window()});
            QVERIFY2(!box.isEmpty(), "no message about the bad code");
            XSession::Key(QStringLiteral("Return"));
            QVERIFY2(XSession::WaitUntilHidden(MainTitle, box), "the message did not close");
        } else {
            KnownShuffle(size, seed, board);
        }
        const QString mismatch = WaitForBoard(mouse, board);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        game.Exit();
    }
};

QTEST_GUILESS_MAIN(TestCodesE2e)
#include "test_codes_e2e.moc"
