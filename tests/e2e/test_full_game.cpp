#include "board/game/BoardModel.h"
#include "scores/best/ResultsFile.h"
#include "tests/e2e/GameDriver.h"
#include "tests/e2e/XSession.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace GameDriver;

namespace {

// The seed of the shuffle, for the game and for this test alike.
const QByteArray Seed = QByteArrayLiteral("20240917");
const QString PlayerName = QStringLiteral("Tessa Player");
constexpr int Level = 4;

} // namespace

// Plays a whole game in the real window as a player would, then starts the
// program again to see that it remembers the level, the picture and the result.
class TestFullGame : public QObject {
    Q_OBJECT

private:
    PrivateGame own_;
    GameProcess game_;

    // Starts the program for the player whose folders are under `home`.
    void StartGame(const QString& home) { game_.Start(own_.Program(), WithSeed(XSession::FreshPlayer(home), Seed)); }

private slots:
    void initTestCase()
    {
#ifndef PELMORA_TEST_HOOKS
        QSKIP("the game replays a known shuffle only in builds with PELMORA_TEST_HOOKS");
#endif
        own_.Prepare(QStringLiteral(PELMORA_BINARY));
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(!BuiltinPicture(3).isNull() && !BuiltinPicture(4).isNull());
    }

    void playsAGameAndRemembersIt()
    {
        const QImage mouse = BuiltinPicture(3);
        const QImage cat = BuiltinPicture(4);

        StartGame(own_.Home());
        QVERIFY(!QTest::currentTestFailed());
        // Fresh folders: the mouse at 3 × 3.
        QString mismatch = WaitForBoard(mouse, SolvedBoard(3));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("first start: ") + mismatch));

        // "Игра", then the fourth item down, past "Старт", "Стоп" and "3 х 3".
        QString menu = game_.OpenGameMenu();
        QVERIFY2(!menu.isEmpty(), "the menu \"Игра\" did not open");
        Press(QStringLiteral("Down"), 4);
        XSession::Key(QStringLiteral("Return"));
        mismatch = WaitForBoard(mouse, SolvedBoard(Level));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after \"4 х 4\": ") + mismatch));

        // "Рисунок", the next menu: it opens on "Клубничка"; "Кошка" is three further down.
        QVERIFY2(!game_.OpenPictureMenu().isEmpty(), "the menu \"Рисунок\" did not open");
        Press(QStringLiteral("Down"), 3);
        XSession::Key(QStringLiteral("Return"));
        mismatch = WaitForBoard(cat, SolvedBoard(Level));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after \"Кошка\": ") + mismatch));

        // The same seed gives this test the shuffle that Start is about to make.
        BoardState board;
        const std::vector<Shift> shuffle = KnownShuffle(Level, Seed, board);
        QCOMPARE(int(shuffle.size()), 10 * Level);

        XSession::Focus(game_.Window());
        XSession::Key(QStringLiteral("F2"));
        mismatch = WaitForBoard(cat, board);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after Start: ") + mismatch));

        // Undo the shuffle from its last shift back. The game ends at the first
        // solved board after a counted move.
        const int moves = Play(cat, board, PressesToSolve(shuffle, board));
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(board.IsSolved());
        const QString dayPlayed = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));

        FinishGame(game_.Window(), PlayerName);
        QVERIFY(!QTest::currentTestFailed());
        const QString dayClosed = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));

        game_.Exit();
        if (QTest::currentTestFailed())
            return;

        const ResultPlace best = ReadResultPlace(own_.ResultsPath(), QByteArray::number(Level), 0);
        QCOMPARE(best.points, QByteArray::number(moves).rightJustified(PointsLength, '0'));
        QCOMPARE(best.name, PlayerName.toLatin1().leftJustified(NameLength, ' '));
        QVERIFY2(best.date == dayPlayed.toLatin1() || best.date == dayClosed.toLatin1(), best.date.constData());
        const ResultPlace second = ReadResultPlace(own_.ResultsPath(), QByteArray::number(Level), 1);
        QCOMPARE(second.points, QByteArray(EmptyPoints));
        QCOMPARE(second.name, QByteArray(NameLength, ' '));

        // Started again with the same folders: the cat at 4 × 4, whole.
        StartGame(own_.Home());
        QVERIFY(!QTest::currentTestFailed());
        mismatch = WaitForBoard(cat, SolvedBoard(Level));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after the restart: ") + mismatch));
        game_.Exit();
    }
    // A picture file chosen before is offered at the end of "Рисунок" and opens
    // from there, remembered as the file of the board.
    void opensARecentPicture()
    {
        QTemporaryDir home;
        QTemporaryDir pictures;
        QImage picture(150, 120, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 255 / 150, y * 255 / 120, (x + y) % 256));
        }
        const QString file = pictures.filePath(QStringLiteral("own.png"));
        QVERIFY(picture.save(file, "PNG"));
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("config/Tandrel"))));
        QFile store(home.filePath(QStringLiteral("config/Tandrel/registry.reg")));
        QVERIFY(store.open(QIODevice::WriteOnly));
        store.write("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SoftWare\\Tandrel\\Pelmora]\r\n\"Последний1\"=\""
                    + file.toUtf8() + "\"\r\n");
        store.close();

        StartGame(home.path());
        QVERIFY(!QTest::currentTestFailed());
        QString mismatch = WaitForBoard(BuiltinPicture(3), SolvedBoard(3));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("first start: ") + mismatch));

        // Past the four pictures and "Загрузить из файла" the separator is skipped.
        QVERIFY2(!game_.OpenPictureMenu().isEmpty(), "the menu \"Рисунок\" did not open");
        Press(QStringLiteral("Down"), 5);
        XSession::Key(QStringLiteral("Return"));
        mismatch = WaitForBoard(picture, SolvedBoard(3));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after the recent file: ") + mismatch));
        game_.Exit();

        QVERIFY(store.open(QIODevice::ReadOnly));
        const QString stored = QString::fromUtf8(store.readAll());
        QVERIFY2(stored.contains(QStringLiteral("\"Рисунок\"=\"99\"")), qPrintable(stored));
        QVERIFY2(stored.contains(QStringLiteral("\"Файл\"=\"") + file + QLatin1Char('"')), qPrintable(stored));
    }
};

QTEST_GUILESS_MAIN(TestFullGame)
#include "test_full_game.moc"
