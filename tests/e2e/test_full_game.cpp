#include "tests/e2e/XSession.h"

#include "board/BoardModel.h"
#include "scores/ResultsFile.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <vector>

namespace {

const QString MainTitle = QStringLiteral("Пельмора");
// The class of every window of the program; its menus have no title.
const QString Program = QStringLiteral("pelmora");
const QString NameBoxTitle = QStringLiteral("Кромбель");
const QString ResultsTitle = QStringLiteral("BestUser");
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

QImage BuiltinPicture(int id)
{
    return QImage(QFINDTESTDATA(QStringLiteral("../../resources/pictures/%1.bmp").arg(id)))
        .convertToFormat(QImage::Format_RGB32);
}

// The screen's top-left pixel of the board's paint area, or (-1, -1).
QPoint FindPaintArea(const QImage& screen)
{
    const QPoint green = XSession::FindGreenArea(screen);
    return green.x() < 0 ? green : green + QPoint(5, 5);
}

// What differs between the screen and `board` laid out in tiles of `picture`, or
// "" when the screen shows exactly that: a paint area of the board's size, framed
// and with the green client area round it, and every cell showing its tile.
QString BoardMismatch(const QImage& screen, const QImage& picture, const BoardState& board)
{
    const QPoint paint = FindPaintArea(screen);
    if (paint.x() < 0)
        return QStringLiteral("no green client area on the screen");
    const int n = board.BoardSize;
    const BoardGeometry g = ComputeGeometry(picture.width(), picture.height(), n);
    const QRect area(paint, QSize(g.PaintWidth, g.PaintHeight));
    if (!screen.rect().contains(area.adjusted(-1, -1, 1, 1)))
        return QStringLiteral("the paint area leaves the screen");

    // The frame leaves the top-right and bottom-left corner pixels to the green.
    const QRgb green = qRgb(0, 128, 0);
    for (int x = area.left() + 1; x < area.right(); ++x) {
        if (screen.pixel(x, area.top()) == green || screen.pixel(x, area.bottom()) == green
            || screen.pixel(x, area.top() - 1) != green || screen.pixel(x, area.bottom() + 1) != green)
            return QStringLiteral("the frame is not %1 pixels wide").arg(g.PaintWidth);
    }
    for (int y = area.top() + 1; y < area.bottom(); ++y) {
        if (screen.pixel(area.left(), y) == green || screen.pixel(area.right(), y) == green
            || screen.pixel(area.left() - 1, y) != green || screen.pixel(area.right() + 1, y) != green)
            return QStringLiteral("the frame is not %1 pixels high").arg(g.PaintHeight);
    }

    for (int c = 0; c <= board.LastCell; ++c) {
        const int home = board.Board[c];
        const QImage tile = picture.copy(g.TileWidth * (home % n), g.TileHeight * (home / n),
                                         g.TileWidth, g.TileHeight);
        const QPoint corner = paint + QPoint(CellLeft(g, n, c), CellTop(g, n, c));
        if (screen.copy(QRect(corner, tile.size())) != tile)
            return QStringLiteral("cell %1 does not show tile %2").arg(c).arg(home);
    }
    return {};
}

// Polls the screen until it shows `board`; returns the last difference seen.
QString WaitForBoard(const QImage& picture, const BoardState& board)
{
    QElapsedTimer clock;
    clock.start();
    QString mismatch;
    while (clock.elapsed() < WaitMs) {
        mismatch = BoardMismatch(XSession::Grab(), picture, board);
        if (mismatch.isEmpty())
            return {};
        QThread::msleep(100);
    }
    return mismatch;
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

    // Starts the program for the player whose folders are under `home`.
    void StartGame(const QString& home)
    {
        QProcessEnvironment env = XSession::FreshPlayer(home);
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

    // Opens the "Рисунок" menu, the second in the menu bar, on its first item.
    QString OpenPictureMenu()
    {
        const QString gameMenu = OpenGameMenu();
        if (gameMenu.isEmpty())
            return {};
        XSession::Key(QStringLiteral("Right"));
        return XSession::WaitForProgramWindow(Program, {window_, gameMenu});
    }

    // Opens the "Игра" menu with a click on its title, the first in the menu bar;
    // returns the menu's window.
    QString OpenGameMenu()
    {
        const QRect frame = XSession::WindowGeometry(window_);
        const QPoint client = XSession::FindGreenArea(XSession::Grab());
        if (frame.isEmpty() || client.y() <= frame.top())
            return {};
        XSession::Focus(window_);
        XSession::Click({frame.left() + 20, (frame.top() + client.y()) / 2});
        return XSession::WaitForProgramWindow(Program, {window_});
    }

    static void Press(const QString& key, int times)
    {
        for (int i = 0; i < times; ++i)
            XSession::Key(key);
    }

    // Waits for a box and gives it the keyboard; returns its window or "".
    static QString TakeBox(const QString& title, const QStringList& except = {})
    {
        const QString box = XSession::WaitForWindow(title, WaitMs, except);
        if (!box.isEmpty())
            XSession::Focus(box);
        return box;
    }

private slots:
    void initTestCase()
    {
#ifndef PELMORA_TEST_HOOKS
        QSKIP("the game replays a known shuffle only in builds with PELMORA_TEST_HOOKS");
#endif
        QVERIFY(home_.isValid() && programDir_.isValid());
        // The program keeps its best results beside itself; a copy of its own
        // gives this test a results file that no one else writes.
        program_ = programDir_.filePath(QStringLiteral("pelmora"));
        QVERIFY(QFile::copy(QStringLiteral(PELMORA_BINARY), program_));
        QVERIFY(QFile::setPermissions(program_, QFile::permissions(program_) | QFile::ExeOwner));
        QVERIFY(!BuiltinPicture(3).isNull() && !BuiltinPicture(4).isNull());
    }

    void playsAGameAndRemembersIt()
    {
        const QImage mouse = BuiltinPicture(3);
        const QImage cat = BuiltinPicture(4);

        StartGame(home_.path());
        QVERIFY(!QTest::currentTestFailed());
        // Fresh folders: the mouse at 3 × 3.
        QString mismatch = WaitForBoard(mouse, SolvedBoard(3));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("first start: ") + mismatch));

        // "Игра", then the fourth item down, past "Старт", "Стоп" and "3 х 3".
        QString menu = OpenGameMenu();
        QVERIFY2(!menu.isEmpty(), "the menu \"Игра\" did not open");
        Press(QStringLiteral("Down"), 4);
        XSession::Key(QStringLiteral("Return"));
        mismatch = WaitForBoard(mouse, SolvedBoard(Level));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after \"4 х 4\": ") + mismatch));

        // "Рисунок", the next menu: it opens on "Клубничка"; "Кошка" is three further down.
        QVERIFY2(!OpenPictureMenu().isEmpty(), "the menu \"Рисунок\" did not open");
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

        // "Картинка собрана за N перемещений!" shares its title with the main window.
        const QString solvedBox = TakeBox(MainTitle, {window_});
        QVERIFY2(!solvedBox.isEmpty(), "no message box after the solving move");
        XSession::Key(QStringLiteral("Return"));
        QVERIFY2(XSession::WaitUntilHidden(MainTitle, solvedBox), "the message box did not close");

        const QString nameBox = TakeBox(NameBoxTitle);
        QVERIFY2(!nameBox.isEmpty(), "no name box \"Кромбель\"");
        XSession::Key(QStringLiteral("ctrl+a"));
        XSession::Type(PlayerName);
        XSession::Key(QStringLiteral("Return"));
        QVERIFY2(XSession::WaitUntilHidden(NameBoxTitle, nameBox), "the name box did not close");

        // The table's button "Закрыть" has the keyboard.
        const QString table = TakeBox(ResultsTitle);
        QVERIFY2(!table.isEmpty(), "no best-results table");
        XSession::Key(QStringLiteral("Return"));
        QVERIFY2(XSession::WaitUntilHidden(ResultsTitle, table), "\"Закрыть\" did not close the table");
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
        StartGame(home_.path());
        QVERIFY(!QTest::currentTestFailed());
        mismatch = WaitForBoard(cat, SolvedBoard(Level));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after the restart: ") + mismatch));
        ExitGame();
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
        QVERIFY2(!OpenPictureMenu().isEmpty(), "the menu \"Рисунок\" did not open");
        Press(QStringLiteral("Down"), 5);
        XSession::Key(QStringLiteral("Return"));
        mismatch = WaitForBoard(picture, SolvedBoard(3));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after the recent file: ") + mismatch));
        ExitGame();

        QVERIFY(store.open(QIODevice::ReadOnly));
        const QString stored = QString::fromUtf8(store.readAll());
        QVERIFY2(stored.contains(QStringLiteral("\"Рисунок\"=\"99\"")), qPrintable(stored));
        QVERIFY2(stored.contains(QStringLiteral("\"Файл\"=\"") + file + QLatin1Char('"')), qPrintable(stored));
    }
};

QTEST_GUILESS_MAIN(TestFullGame)
#include "test_full_game.moc"
