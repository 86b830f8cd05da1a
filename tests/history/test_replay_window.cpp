/*
 * Opens replay windows on generated solved games and drives them by keys, by seeking and by
 * feeding playback time through Advance, so no test waits for a real clock. After a step or jump,
 * ViewShows compares the drawn tiles with the board that GameReplay computes for the same number
 * of moves, which ties the view to the replay. Most checks of the board first set the slide's
 * duration to zero; the jump test leaves it alone to catch a slide under way. The remaining tests
 * cover the window's fit on the screen and the picture chosen when the game's own file is missing
 * or altered.
 */
#include "board/view/BoardView.h"
#include "board/view/LineSlide.h"
#include "board/view/PictureLoader.h"
#include "history/ReplayPicture.h"
#include "history/ReplayWindow.h"
#include "tests/scores/RecordedGames.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The view shows exactly the board: every cell's tile is its home tile of the picture.
bool ViewShows(const BoardView& view, const BoardState& board)
{
    const BoardGeometry& g = view.Geometry();
    const int n = view.BoardSize();
    for (int cell = 0; cell < n * n; ++cell) {
        // The value in a cell is the index of the tile's home cell, counted row by row. On a 4 × 4
        // board home 6 is column 6 % 4 = 2 and row 6 / 4 = 1, and that rectangle of the picture is
        // expected here.
        const int home = board.Board[size_t(cell)];
        const QImage expected = view.Picture().copy(
            QRect(g.TileWidth * (home % n), g.TileHeight * (home / n), g.TileWidth, g.TileHeight));
        if (view.Tile(cell) != expected)
            return false;
    }
    // Matching tiles are not enough: a line still held as moved means the view is drawing it out
    // of place.
    return !view.MovedLine();
}

// A 4 × 4 game of at least 40 moves a second apart, some of two cells.
JournalGame Recorded()
{
    return SolvedRecordedGame(4, 40, 3, 1'765'000'000'000);
}

} // namespace

class TestReplayWindow : public QObject {
    Q_OBJECT

private slots:
    void stepsThroughEveryPoint()
    {
        const JournalGame game = Recorded();
        ReplayWindow window(game, LoadBuiltinPicture(2), QString());
        // With no duration a step's slide is over at once, so the view can be compared right after
        // the key click.
        window.Slide().SetDuration(0);
        const GameReplay& replay = window.Replay();
        const int n = replay.MoveCount();
        QVERIFY(ViewShows(window.View(), replay.BoardAfter(0)));
        QCOMPARE(window.MoveText(), QStringLiteral("Ход: 0 из %1").arg(game.movesCounted));
        QCOMPARE(window.TimeText(), QStringLiteral("Время: 0:00"));
        for (int done = 1; done <= n; ++done) {
            QTest::keyClick(&window, Qt::Key_Right);
            QCOMPARE(window.Done(), done);
            QVERIFY2(ViewShows(window.View(), replay.BoardAfter(done)), qPrintable(QString::number(done)));
            // The number comes from the board's MoveCount and the total from movesCounted, not
            // from the steps done and n, since a step may shift a line by two cells.
            QCOMPARE(window.MoveText(),
                     QStringLiteral("Ход: %1 из %2").arg(replay.BoardAfter(done).MoveCount).arg(game.movesCounted));
        }
        QVERIFY(replay.BoardAfter(n).IsSolved());
        // Moves are a second apart, so the last of n moves falls at n seconds; 65 moves would read
        // 1:05.
        QCOMPARE(window.TimeText(), QStringLiteral("Время: %1:%2").arg(n / 60).arg(n % 60, 2, 10, QLatin1Char('0')));
        // A step past the last move must leave the window where it is.
        QTest::keyClick(&window, Qt::Key_Right);
        QCOMPARE(window.Done(), n);
        for (int done = n - 1; done >= 0; --done) {
            QTest::keyClick(&window, Qt::Key_Left);
            QCOMPARE(window.Done(), done);
            QVERIFY(ViewShows(window.View(), replay.BoardAfter(done)));
        }
        QTest::keyClick(&window, Qt::Key_End);
        QCOMPARE(window.Done(), n);
        QVERIFY(ViewShows(window.View(), replay.BoardAfter(n)));
        QTest::keyClick(&window, Qt::Key_Home);
        QCOMPARE(window.Done(), 0);
        QCOMPARE(window.TimeMs(), 0);
        QVERIFY(ViewShows(window.View(), replay.BoardAfter(0)));
    }

    void playsMovesAtTheirTimes()
    {
        const JournalGame game = Recorded();
        ReplayWindow window(game, LoadBuiltinPicture(1), QString());
        window.Slide().SetDuration(0);
        // Time passed in while playback is paused must be ignored.
        window.Advance(5000);
        QCOMPARE(window.Done(), 0);
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY(window.Playing());
        // Moves fall at 1000, 2000, 3000 ms and so on, so at 2500 two are done.
        window.Advance(2500);
        QCOMPARE(window.TimeMs(), 2500);
        QCOMPARE(window.Done(), 2);
        window.SetSpeed(0.25);
        // A quarter of 2000 ms adds 500 and brings the time to exactly 3000. A move due at that
        // very moment counts as done.
        window.Advance(2000);
        QCOMPARE(window.TimeMs(), 3000);
        QCOMPARE(window.Done(), 3);
        window.SetSpeed(8);
        // Eight times 1000 ms takes the time from 3000 to 11000, so several moves are made in a
        // single call and the view must show the last of them.
        window.Advance(1000);
        QCOMPARE(window.Done(), 11);
        QVERIFY(ViewShows(window.View(), window.Replay().BoardAfter(11)));
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY(!window.Playing());
        window.Advance(1000);
        QCOMPARE(window.Done(), 11);

        QTest::keyClick(&window, Qt::Key_Space);
        // Far longer than the game, still at speed 8: playback must halt at the last move and
        // switch itself off.
        window.Advance(3'600'000);
        QCOMPARE(window.Done(), window.Replay().MoveCount());
        QVERIFY(!window.Playing());
        QVERIFY(ViewShows(window.View(), window.Replay().BoardAfter(window.Replay().MoveCount())));
        // Play at the end starts again from the start.
        QTest::keyClick(&window, Qt::Key_Space);
        QCOMPARE(window.Done(), 0);
        QVERIFY(window.Playing());
    }

    void seeksAnyPoint()
    {
        const JournalGame game = Recorded();
        ReplayWindow window(game, LoadBuiltinPicture(1), QString());
        // Move 7 falls at 7000 ms and move 8 at 8000, so seven are done, and the time is shown in
        // whole seconds rounded down.
        window.SeekTo(7500);
        QCOMPARE(window.Done(), 7);
        QCOMPARE(window.TimeText(), QStringLiteral("Время: 0:07"));
        QVERIFY(ViewShows(window.View(), window.Replay().BoardAfter(7)));
        // A time before the start is taken as the start.
        window.SeekTo(-5);
        QCOMPARE(window.Done(), 0);
    }

    // A slide in progress when the player jumps ends first: no line stays drawn away.
    void jumpDuringASlideShowsTheBoard()
    {
        ReplayWindow window(Recorded(), LoadBuiltinPicture(1), QString());
        // The slide keeps its normal duration here, so it is still running when the End key
        // arrives.
        QTest::keyClick(&window, Qt::Key_Right);
        QVERIFY(window.Slide().Running());
        QTest::keyClick(&window, Qt::Key_End);
        QVERIFY(!window.Slide().Running());
        QVERIFY(ViewShows(window.View(), window.Replay().BoardAfter(window.Replay().MoveCount())));
    }

    void opensWithinItsScreen_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("note");
        QTest::newRow("4 x 4") << 4 << QString();
        QTest::newRow("9 x 9") << 9 << QString();
        QTest::newRow("4 x 4 with a note") << 4 << QStringLiteral("Файла рисунка больше нет: плитки пронумерованы.");
    }

    // A picture as large as the game gives a replay on this screen: the window
    // opens wholly on the screen's free area, its controls with it, the board
    // smaller where the picture leaves them no room.
    void opensWithinItsScreen()
    {
        QFETCH(int, size);
        QFETCH(QString, note);
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        QImage picture(MaxPictureSize(free.size(), size), QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ReplayWindow window(SolvedRecordedGame(size, 10, 5, 1'765'000'000'000), picture, note);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(free.contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("%1 x %2 at %3, %4 on %5 x %6")
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(free.width())
                                .arg(free.height())));
        // The window's frame being on the screen doesn't prove that its parts are, so each visible
        // child is mapped to screen coordinates and checked by itself.
        for (const QWidget* part : window.findChildren<QWidget*>()) {
            // A part of no size (the board's spoken notices) shows nothing anywhere.
            if (part->isVisible() && !part->size().isEmpty())
                QVERIFY2(free.contains(QRect(part->mapToGlobal(QPoint(0, 0)), part->size())),
                         part->metaObject()->className());
        }
        QCOMPARE(window.View().BoardSize(), size);
        // A board made smaller to fit must still cut and show its tiles correctly after a step.
        window.Slide().SetDuration(0);
        QTest::keyClick(&window, Qt::Key_Right);
        QVERIFY(ViewShows(window.View(), window.Replay().BoardAfter(1)));
    }

    void pictureOfTheGame_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("note");
        QTest::newRow("the same file") << ""
                                       << "";
        QTest::newRow("file gone") << "remove"
                                   << "больше нет";
        QTest::newRow("file changed") << "rewrite"
                                      << "изменился после игры";
        QTest::newRow("a folder now") << "folder"
                                      << "больше нет";
    }

    void pictureOfTheGame()
    {
        QFETCH(QString, change);
        QFETCH(QString, note);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("кот.png"));
        QVERIFY(LoadBuiltinPicture(3).save(path));
        JournalGame game = Recorded();
        // The game must refer to the file alone, not to a built-in picture.
        game.pictureNumber.reset();
        game.picturePath = path;
        game.pictureSha256 = PictureFileSha256(path);
        // The hash is kept as 32 raw bytes, not as 64 hexadecimal digits.
        QCOMPARE(game.pictureSha256.size(), 32);
        if (change == "remove") {
            QFile::remove(path);
        } else if (change == "rewrite") {
            // The new file is a valid picture at the same path, so the stored hash is what tells
            // it from the one played.
            QVERIFY(LoadBuiltinPicture(2).save(path));
        } else if (change == "folder") {
            QFile::remove(path);
            // The path exists again but is no file, and it must be reported just like a missing
            // one.
            QDir().mkpath(path);
        }
        const ReplayPicture picture = PictureOfGame(game, QSize(2000, 2000));
        QVERIFY(!picture.image.isNull());
        if (note.isEmpty()) {
            QCOMPARE(picture.note, QString());
            QCOMPARE(picture.image.size(), LoadBuiltinPicture(3).size());
        } else {
            QVERIFY2(picture.note.contains(note), qPrintable(picture.note));
            // Whatever the reason, the replacement is numbered tiles for the game's board size, 4,
            // so the replay can still be followed.
            QCOMPARE(picture.image, NumberedTilesPicture(4));
        }
        ReplayWindow window(game, picture.image, picture.note);
        QCOMPARE(window.Note(), picture.note);
    }
};

QTEST_MAIN(TestReplayWindow)
#include "test_replay_window.moc"
