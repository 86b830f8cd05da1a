#include "board/game/BoardModel.h"
#include "tests/e2e/GameDriver.h"
#include "tests/e2e/XSession.h"

#include <QTemporaryDir>
#include <QTest>

using namespace GameDriver;

namespace {

// A fresh player's board: the mouse at 3 × 3.
constexpr int Level = 3;
constexpr int PictureId = 3;

QRect TileOnScreen(QPoint paint, const BoardGeometry& g, int cell)
{
    return QRect(paint + QPoint(CellLeft(g, Level, cell), CellTop(g, Level, cell)), QSize(g.TileWidth, g.TileHeight));
}

// The top-left quarter of a tile, where its number stands.
QRect CornerOf(const QRect& tile)
{
    return QRect(tile.topLeft(), tile.size() / 2);
}

// What differs between the screen and `board` with numbered tiles, or "": every
// cell shows its tile's picture outside the corner, and in the corner something
// else with dark and light pixels both.
QString NumbersMismatch(const QImage& screen, const QImage& picture, const BoardState& board)
{
    const QPoint paint = FindPaintArea(screen);
    if (paint.x() < 0)
        return QStringLiteral("no board on the screen");
    const BoardGeometry g = ComputeGeometry(picture.width(), picture.height(), Level);
    for (int c = 0; c <= board.LastCell; ++c) {
        const int home = board.Board[c];
        const QImage tile
            = picture.copy(g.TileWidth * (home % Level), g.TileHeight * (home / Level), g.TileWidth, g.TileHeight);
        const QRect onScreen = TileOnScreen(paint, g, c);
        const QRect lowerHalf(0, g.TileHeight / 2, g.TileWidth, g.TileHeight - g.TileHeight / 2);
        if (screen.copy(lowerHalf.translated(onScreen.topLeft())) != tile.copy(lowerHalf))
            return QStringLiteral("cell %1 does not show tile %2").arg(c).arg(home);
        const QRect corner = CornerOf(onScreen);
        int dark = 0;
        int light = 0;
        for (int y = 0; y < corner.height(); ++y) {
            for (int x = 0; x < corner.width(); ++x) {
                const QRgb shown = screen.pixel(corner.left() + x, corner.top() + y);
                if (shown == tile.pixel(x, y))
                    continue;
                dark += qGray(shown) < 64 ? 1 : 0;
                light += qGray(shown) > 192 ? 1 : 0;
            }
        }
        if (dark < 10 || light < 10)
            return QStringLiteral("cell %1 shows no number").arg(c);
    }
    return {};
}

QString WaitForNumbers(const QImage& picture, const BoardState& board)
{
    return WaitForNoMismatch([&] { return NumbersMismatch(XSession::Grab(), picture, board); });
}

} // namespace

// The real game shows the tiles' numbers after "Рисунок → Номера на плитках":
// in every tile's corner, travelling with the tiles, kept for the next start,
// and gone again at the key N.
class TestTileNumbersE2e : public QObject {
    Q_OBJECT

private slots:
    void numbersFromTheMenu()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QImage mouse = BuiltinPicture(PictureId);
        QVERIFY(!mouse.isNull());
        const QProcessEnvironment env = XSession::FreshPlayer(home.path());
        GameProcess game;
        game.Start(QStringLiteral(PELMORA_BINARY), env);
        QVERIFY(!QTest::currentTestFailed());
        BoardState board = SolvedBoard(Level);
        QString mismatch = WaitForBoard(mouse, board);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("first start: ") + mismatch));

        // The item is the last of the menu, below the recent pictures, which a
        // fresh player has none of: up from the first item wraps round to it.
        QVERIFY2(!game.OpenPictureMenu().isEmpty(), "the menu \"Рисунок\" did not open");
        XSession::Key(QStringLiteral("Up"));
        XSession::Key(QStringLiteral("Return"));
        mismatch = WaitForNumbers(mouse, board);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("numbers on: ") + mismatch));

        // A press left of the top row shifts it right: the numbers go with their tiles.
        const QImage before = XSession::Grab();
        const QPoint paint = FindPaintArea(before);
        const BoardGeometry g = ComputeGeometry(mouse.width(), mouse.height(), Level);
        const Shift shift{RowRight, 0, 0};
        XSession::Focus(game.Window());
        XSession::Click(paint + PressPoint(g, Level, shift));
        board.Shift(shift.kind, shift.col, shift.row);
        mismatch = WaitForNumbers(mouse, board);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after a shift: ") + mismatch));
        const QImage after = XSession::Grab();
        for (int cell = 0; cell < Level; ++cell) {
            const QRect from = CornerOf(TileOnScreen(paint, g, cell));
            const QRect to = CornerOf(TileOnScreen(paint, g, (cell + 1) % Level));
            QVERIFY2(after.copy(to) == before.copy(from), qPrintable(QStringLiteral("tile %1").arg(cell)));
        }
        game.Exit();
        QVERIFY(!QTest::currentTestFailed());

        // Kept for the next start; N takes them away.
        GameProcess again;
        again.Start(QStringLiteral(PELMORA_BINARY), env);
        QVERIFY(!QTest::currentTestFailed());
        board = SolvedBoard(Level);
        mismatch = WaitForNumbers(mouse, board);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("next start: ") + mismatch));
        XSession::Focus(again.Window());
        XSession::Key(QStringLiteral("n"));
        mismatch = WaitForBoard(mouse, board);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("numbers off: ") + mismatch));
        again.Exit();
    }
};

QTEST_MAIN(TestTileNumbersE2e)
#include "test_tile_numbers_e2e.moc"
