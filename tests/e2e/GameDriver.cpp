/*
 * Plays the real game from outside, by mouse clicks, keys and pictures of the screen. A BoardState
 * is kept alongside the game: each move is made on it and clicked in the window, and the screen is
 * then compared with it until the two agree. KnownShuffle works out the starting board from the
 * seed that WithSeed hands to the game, and PressesToSolve turns the same shuffle into a solution.
 * The helpers find the window's parts by its green area, so the board has to be visible and stay
 * in place while Play runs.
 */
#include "tests/e2e/GameDriver.h"

#include "board/shuffle/SeededShuffle.h"
#include "tests/e2e/XSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>

namespace GameDriver {

Shift Inverse(const Shift& shift)
{
    // Indexed by the kind of shift and holding its opposite, so the order here depends on the
    // kinds being numbered from 0 as up, down, left, right.
    static constexpr int undo[] = {ColumnDown, ColumnUp, RowRight, RowLeft};
    return {undo[shift.kind], shift.col, shift.row};
}

QPoint PressPoint(const BoardGeometry& g, int boardSize, const Shift& shift)
{
    const int columnMiddle = CellLeft(g, boardSize, shift.col) + g.TileWidth / 2;
    // CellTop takes the number of a cell, and row * boardSize is the first cell of the row: row 2
    // on a board of 4 begins at cell 8.
    const int rowMiddle = CellTop(g, boardSize, shift.row * boardSize) + g.TileHeight / 2;
    switch (shift.kind) {
    case ColumnUp:
        return {columnMiddle, Margin / 2};
    case ColumnDown:
        // Halfway between the end of the tiles and the far edge of the paint area, as Margin / 2
        // is halfway into the near margin.
        return {columnMiddle, (g.Ey + g.PaintHeight) / 2};
    case RowLeft:
        return {Margin / 2, rowMiddle};
    default:
        return {(g.Ex + g.PaintWidth) / 2, rowMiddle};
    }
}

QImage BuiltinPicture(int id)
{
    // QImage counts pictures of different formats as different, so the picture is brought to one
    // fixed format before its tiles are compared.
    return QImage(QFINDTESTDATA(QStringLiteral("../../resources/pictures/%1.bmp").arg(id)))
        .convertToFormat(QImage::Format_RGB32);
}

QPoint FindPaintArea(const QImage& screen)
{
    const QPoint green = XSession::FindGreenArea(screen);
    // The paint area begins 5 pixels inside the green, both across and down. A negative x means
    // that no green was found and is passed on for the callers to test.
    return green.x() < 0 ? green : green + QPoint(5, 5);
}

// Returns an empty string when the screen shows the board, otherwise the first difference found.
// tileInset leaves that many pixels at each side of a tile out of the comparison.
QString BoardMismatch(const QImage& screen, const QImage& picture, const BoardState& board, int tileInset)
{
    const QPoint paint = FindPaintArea(screen);
    if (paint.x() < 0)
        return QStringLiteral("no green client area on the screen");
    const int n = board.BoardSize;
    const BoardGeometry g = ComputeGeometry(picture.width(), picture.height(), n);
    const QRect area(paint, QSize(g.PaintWidth, g.PaintHeight));
    // The frame checks below also read one pixel outside the area on each side, so that ring must
    // lie on the screen too.
    if (!screen.rect().contains(area.adjusted(-1, -1, 1, 1)))
        return QStringLiteral("the paint area leaves the screen");

    // The frame leaves the top-right and bottom-left corner pixels to the green.
    const QRgb green = qRgb(0, 128, 0);
    // At each step the edge itself must not be green and the pixel just outside it must be, so a
    // frame that is too small fails as well as one that is too large.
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
        // The number in a cell is the tile's place in the solved picture: tile 6 on a board of 4
        // is cut from column 2, row 1, counted from 0.
        const int home = board.Board[c];
        const QImage tile
            = picture.copy(g.TileWidth * (home % n), g.TileHeight * (home / n), g.TileWidth, g.TileHeight);
        const QRect inner = tile.rect().adjusted(tileInset, tileInset, -tileInset, -tileInset);
        const QPoint corner = paint + QPoint(CellLeft(g, n, c), CellTop(g, n, c));
        if (screen.copy(inner.translated(corner)) != tile.copy(inner))
            return QStringLiteral("cell %1 does not show tile %2").arg(c).arg(home);
    }
    return {};
}

QString WaitForNoMismatch(const std::function<QString()>& mismatch)
{
    QElapsedTimer clock;
    clock.start();
    QString last;
    // The game repaints in its own time, so a mismatch is final only when WaitMs has passed; the
    // last one is returned as the reason.
    while (clock.elapsed() < WaitMs) {
        last = mismatch();
        if (last.isEmpty())
            return {};
        QThread::msleep(100);
    }
    return last;
}

QString WaitForBoard(const QImage& picture, const BoardState& board, int tileInset)
{
    // Takes a new picture of the screen at each try; comparing one grab again would not change the
    // result.
    return WaitForNoMismatch([&] { return BoardMismatch(XSession::Grab(), picture, board, tileInset); });
}

BoardState SolvedBoard(int boardSize)
{
    BoardState board;
    board.Reset(boardSize);
    return board;
}

std::vector<Shift> KnownShuffle(int level, const QByteArray& seed, BoardState& board)
{
    board = SolvedBoard(level);
    std::vector<Shift> shuffle;
    // The same seed gives the same sequence of shifts. Each is applied to `board` and recorded, so
    // the board and the returned list describe the same shuffle.
    ShuffleRandom random(seed.toULongLong());
    Putanica(level, random, [&](int kind, int col, int row) {
        board.Shift(kind, col, row);
        shuffle.push_back({kind, col, row});
    });
    return shuffle;
}

std::vector<Shift> PressesToSolve(const std::vector<Shift>& shuffle, const BoardState& board)
{
    // The shuffle may end on the solved board, but the game still needs a move to be won. One
    // shift left leaves that state and the shift right returns to it.
    if (board.IsSolved())
        return {{RowLeft, 0, 0}, {RowRight, 0, 0}};
    std::vector<Shift> presses;
    // Undoes the shuffle from its end: after shifts A, B, C the presses are the opposites of C, B
    // and A.
    for (auto shift = shuffle.rbegin(); shift != shuffle.rend(); ++shift)
        presses.push_back(Inverse(*shift));
    return presses;
}

int Play(const QImage& picture, BoardState& board, const std::vector<Shift>& presses)
{
    const int level = board.BoardSize;
    const BoardGeometry g = ComputeGeometry(picture.width(), picture.height(), level);
    // Found once before the first move and used for the clicks that follow, so the window must not
    // move in between.
    const QPoint paint = FindPaintArea(XSession::Grab());
    if (paint.x() < 0) {
        QTest::qFail("no board on the screen", __FILE__, __LINE__);
        return 0;
    }
    int moves = 0;
    for (const Shift& press : presses) {
        board.Shift(press.kind, press.col, press.row);
        ++moves;
        XSession::Click(paint + PressPoint(g, level, press));
        // The solving move ends the game and brings up a message box, so the board is not compared
        // after it. Presses left in the list are not made, and the returned count covers those
        // clicked.
        if (board.IsSolved())
            break;
        const QString mismatch = WaitForBoard(picture, board);
        if (!mismatch.isEmpty()) {
            QTest::qFail(qPrintable(QStringLiteral("after move %1: ").arg(moves) + mismatch), __FILE__, __LINE__);
            break;
        }
    }
    return moves;
}

void GameProcess::Start(const QString& program, const QProcessEnvironment& env, const QStringList& arguments,
                        const QString& title)
{
    process_.setProcessEnvironment(env);
    // What the game reports on its error output belongs in the test's log.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program, arguments);
    QVERIFY(process_.waitForStarted());
    // The window is remembered because Exit and the menu functions address the game through it.
    window_ = XSession::WaitForWindow(title);
    QVERIFY2(!window_.isEmpty(),
             process_.state() == QProcess::Running
                 ? qPrintable(QStringLiteral("no window \"%1\"").arg(title))
                 : qPrintable(QStringLiteral("the game ended at once, exit code %1").arg(process_.exitCode())));
}

// Ends the game as a player would and expects a normal end with code 0. Stop terminates the
// process and checks merely that it is gone.
void GameProcess::Exit()
{
    XSession::Focus(window_);
    XSession::Key(QStringLiteral("alt+F4"));
    QVERIFY2(process_.waitForFinished(WaitMs), "Alt+F4 did not end the game");
    QCOMPARE(process_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process_.exitCode(), 0);
}

void GameProcess::Stop()
{
    process_.terminate();
    QVERIFY(process_.waitForFinished(10000));
}

QString OpenGameMenu(const QString& mainWindow)
{
    const QRect frame = XSession::WindowGeometry(mainWindow);
    const QPoint client = XSession::FindGreenArea(XSession::Grab());
    // The menu is opened above the green area, so without a frame, or without room between its top
    // and the green, there is nothing to click.
    if (frame.isEmpty() || client.y() <= frame.top())
        return {};
    XSession::Focus(mainWindow);
    // Halfway between the frame's top and the green area: with the frame at 100 and the green at
    // 140 the click goes to 120.
    XSession::Click({frame.left() + 20, (frame.top() + client.y()) / 2});
    return XSession::WaitForProgramWindow(Program, {mainWindow});
}

QString GameProcess::OpenGameMenu()
{
    return GameDriver::OpenGameMenu(window_);
}

QString GameProcess::OpenPictureMenu()
{
    const QString gameMenu = OpenGameMenu();
    if (gameMenu.isEmpty())
        return {};
    XSession::Key(QStringLiteral("Right"));
    // The main window and the first menu belong to the same program, so both are left out to find
    // the submenu that Right has opened.
    return XSession::WaitForProgramWindow(Program, {window_, gameMenu});
}

QProcessEnvironment WithSeed(QProcessEnvironment env, const QByteArray& seed)
{
    env.insert(QStringLiteral("PELMORA_TEST_SEED"), QString::fromLatin1(seed));
    return env;
}

void PrivateGame::Prepare(const QString& program)
{
    QVERIFY(home_.isValid() && programDir_.isValid());
    const QString copy = programDir_.filePath(QStringLiteral("pelmora"));
    // QFile::copy does not overwrite, so a second Prepare on the same object fails here. program_
    // is set after the copy has succeeded.
    QVERIFY2(QFile::copy(program, copy) && QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner),
             qPrintable(QStringLiteral("cannot copy the program to ") + programDir_.path()));
    program_ = copy;
}

void Press(const QString& key, int times)
{
    for (int i = 0; i < times; ++i)
        XSession::Key(key);
}

// Waits for a window with the title, other than those in `except`, and gives it the focus so that
// the next keys reach it. Returns an empty string when none appears in time.
QString TakeBox(const QString& title, const QStringList& except)
{
    const QString box = XSession::WaitForWindow(title, WaitMs, except);
    if (!box.isEmpty())
        XSession::Focus(box);
    return box;
}

// Goes through the three windows that follow a solved game: the message, the question for the name
// and the table of results. Each must be gone before the next is looked for, so that a key meant
// for one doesn't reach another.
void FinishGame(const QString& mainWindow, const QString& name)
{
    // "Картинка собрана за N перемещений!" shares its title with the main window.
    const QString solvedBox = TakeBox(MainTitle, {mainWindow});
    QVERIFY2(!solvedBox.isEmpty(), "no message box after the solving move");
    XSession::Key(QStringLiteral("Return"));
    QVERIFY2(XSession::WaitUntilHidden(MainTitle, solvedBox), "the message box did not close");

    const QString nameBox = TakeBox(NameBoxTitle);
    QVERIFY2(!nameBox.isEmpty(), "no name box \"Кромбель\"");
    // Selects what the box already holds, so that the typed name replaces it instead of being
    // added to it.
    XSession::Key(QStringLiteral("ctrl+a"));
    XSession::Type(name);
    XSession::Key(QStringLiteral("Return"));
    QVERIFY2(XSession::WaitUntilHidden(NameBoxTitle, nameBox), "the name box did not close");

    // The table's button "Закрыть" has the keyboard.
    const QString table = TakeBox(ResultsTitle);
    QVERIFY2(!table.isEmpty(), "no best-results table");
    XSession::Key(QStringLiteral("Return"));
    QVERIFY2(XSession::WaitUntilHidden(ResultsTitle, table), "\"Закрыть\" did not close the table");
}

} // namespace GameDriver
