/*
 * Judges the game purely from screenshots and drives it with synthetic clicks and keys, keeping no
 * state between calls. Each look at the board goes from a screen grab through the green client
 * area to the paint area, then compares pixels with tiles cut from the source picture. Window
 * functions pass on X window ids as strings, and an empty id means the wait ran out. Failures come
 * back as values, so callers have to check them.
 */
#include "tests/e2e/GameScreen.h"

#include "tests/e2e/XSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>

namespace GameScreen {

namespace {

const QString MainTitle = QStringLiteral("Пельмора");
// The class of every window of the program; its menus have no title.
const QString Program = QStringLiteral("pelmora");
const QString NameBoxTitle = QStringLiteral("Кромбель");
const QString ResultsTitle = QStringLiteral("BestUser");
constexpr int WaitMs = 20000;

} // namespace

QString CopyOfTheGame(const QString& binary, const QString& folder)
{
    const QString copy = folder + QStringLiteral("/pelmora");
    // QFile::copy does not overwrite, so a folder that already holds this name yields an empty
    // path.
    if (!QFile::copy(binary, copy) || !QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner))
        return {};
    return copy;
}

QImage BuiltinPicture(int id)
{
    // RGB32 is also the format of XSession::Grab, which lets tiles and screen pieces be compared
    // directly as images.
    return QImage(QFINDTESTDATA(QStringLiteral("../../resources/pictures/%1.bmp").arg(id)))
        .convertToFormat(QImage::Format_RGB32);
}

QPoint FindPaintArea(const QImage& screen)
{
    const QPoint green = XSession::FindGreenArea(screen);
    // The not-found point is passed on unshifted; adding 5 would make it (4, 4) and slip past the
    // negative check in BoardMismatch.
    return green.x() < 0 ? green : green + QPoint(5, 5);
}

QString BoardMismatch(const QImage& screen, const QImage& picture, const BoardState& board, int tileInset)
{
    const QPoint paint = FindPaintArea(screen);
    if (paint.x() < 0)
        return QStringLiteral("no green client area on the screen");
    const int n = board.BoardSize;
    const BoardGeometry g = ComputeGeometry(picture.width(), picture.height(), n);
    const QRect area(paint, QSize(g.PaintWidth, g.PaintHeight));
    // The margin of one pixel is needed because the frame checks below also read the pixels just
    // outside the area.
    if (!screen.rect().contains(area.adjusted(-1, -1, 1, 1)))
        return QStringLiteral("the paint area leaves the screen");

    // The frame leaves the top-right and bottom-left corner pixels to the green.
    const QRgb green = qRgb(0, 128, 0);
    // The area's outermost pixels must not be green and their outer neighbours must be, which pins
    // the size exactly: a board one pixel larger or smaller fails.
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
        // The tile number counts row by row through the picture: with n = 4, tile 6 is cut from
        // column 2, row 1.
        const int home = board.Board[c];
        const QImage tile = picture.copy(g.TileWidth * (home % n), g.TileHeight * (home / n),
                                         g.TileWidth, g.TileHeight);
        const QRect inner = tile.rect().adjusted(tileInset, tileInset, -tileInset, -tileInset);
        const QPoint corner = paint + QPoint(CellLeft(g, n, c), CellTop(g, n, c));
        if (screen.copy(inner.translated(corner)) != tile.copy(inner))
            return QStringLiteral("cell %1 does not show tile %2").arg(c).arg(home);
    }
    return {};
}

QString WaitForBoard(const QImage& picture, const BoardState& board, int tileInset)
{
    QElapsedTimer clock;
    clock.start();
    QString mismatch;
    while (clock.elapsed() < WaitMs) {
        // A fresh grab each time lets a half-drawn board or a running animation pass as a
        // temporary mismatch.
        mismatch = BoardMismatch(XSession::Grab(), picture, board, tileInset);
        if (mismatch.isEmpty())
            return {};
        QThread::msleep(100);
    }
    return mismatch;
}

QString OpenGameMenu(const QString& mainWindow)
{
    const QRect frame = XSession::WindowGeometry(mainWindow);
    const QPoint client = XSession::FindGreenArea(XSession::Grab());
    // Also catches a green area that was not found, whose y is -1, for a window at or below the
    // screen's top.
    if (frame.isEmpty() || client.y() <= frame.top())
        return {};
    XSession::Focus(mainWindow);
    // Aims halfway between the window's top and the green area: with 100 and 124 the click lands
    // at y = 112.
    XSession::Click({frame.left() + 20, (frame.top() + client.y()) / 2});
    return XSession::WaitForProgramWindow(Program, {mainWindow});
}

QString TakeBox(const QString& title, const QStringList& except)
{
    const QString box = XSession::WaitForWindow(title, WaitMs, except);
    if (!box.isEmpty())
        XSession::Focus(box);
    return box;
}

// Each box must be gone before the next is awaited, since keys go to whichever window has the
// keyboard.
QString PassEndOfGame(const QString& mainWindow, const QString& playerName)
{
    // "Картинка собрана за N перемещений!" shares its title with the main window.
    const QString solvedBox = TakeBox(MainTitle, {mainWindow});
    if (solvedBox.isEmpty())
        return QStringLiteral("no message box after the solving move");
    XSession::Key(QStringLiteral("Return"));
    if (!XSession::WaitUntilHidden(MainTitle, solvedBox))
        return QStringLiteral("the message box did not close");

    const QString nameBox = TakeBox(NameBoxTitle);
    if (nameBox.isEmpty())
        return QStringLiteral("no name box \"Кромбель\"");
    // Selects any name already in the field, so that typing replaces it.
    XSession::Key(QStringLiteral("ctrl+a"));
    XSession::Type(playerName);
    XSession::Key(QStringLiteral("Return"));
    if (!XSession::WaitUntilHidden(NameBoxTitle, nameBox))
        return QStringLiteral("the name box did not close");

    // The table's button "Закрыть" has the keyboard.
    const QString table = TakeBox(ResultsTitle);
    if (table.isEmpty())
        return QStringLiteral("no best-results table");
    XSession::Key(QStringLiteral("Return"));
    if (!XSession::WaitUntilHidden(ResultsTitle, table))
        return QStringLiteral("\"Закрыть\" did not close the table");
    return {};
}

} // namespace GameScreen
