#include "board/game/BoardModel.h"
#include "board/game/ScaledGeometry.h"
#include "scores/best/ResultsFile.h"
#include "tests/e2e/GameDriver.h"
#include "tests/e2e/XSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace GameDriver;

namespace {

const QByteArray Seed = QByteArrayLiteral("20261216");
const QString PlayerName = QStringLiteral("Bruno Big");
constexpr int Level = 3;
constexpr int PictureId = 3;
const QRgb Green = qRgb(0, 128, 0);

// The window's green client area on the screen: from its top-left pixel, as far
// as the green runs right along its first pixel row and down its first pixel
// column (the board keeps at least 5 pixels of green round it).
QRect ClientArea(const QImage& screen)
{
    const QPoint corner = XSession::FindGreenArea(screen);
    if (corner.x() < 0)
        return {};
    int right = corner.x();
    while (right + 1 < screen.width() && screen.pixel(right + 1, corner.y() + 1) == Green)
        ++right;
    int bottom = corner.y();
    while (bottom + 1 < screen.height() && screen.pixel(corner.x() + 1, bottom + 1) == Green)
        ++bottom;
    return QRect(corner, QPoint(right, bottom));
}

// What differs between the screen and `board` shown scaled into the client area
// `client`: the raised frame at the paint area's edges and every tile, scaled
// from the picture, in its cell; "" when they agree.
QString ScaledBoardMismatch(const QImage& screen, const QRect& client, const QImage& picture, const BoardState& board)
{
    const int n = board.BoardSize;
    const BoardGeometry g = FitGeometry(picture.width(), picture.height(), n, client.size());
    const QRect paint(client.topLeft() + QPoint(g.Left, g.Top), QSize(g.PaintWidth, g.PaintHeight));
    for (const int y : {paint.top() + 40, paint.bottom() - 40}) {
        if (screen.pixel(paint.left() - 1, y) != Green || screen.pixel(paint.left(), y) == Green
            || screen.pixel(paint.right(), y) == Green || screen.pixel(paint.right() + 1, y) != Green)
            return QStringLiteral("no frame at %1, %2, %3 × %4")
                .arg(paint.left())
                .arg(paint.top())
                .arg(paint.width())
                .arg(paint.height());
    }
    const BoardGeometry first = ComputeGeometry(picture.width(), picture.height(), n);
    for (int c = 0; c <= board.LastCell; ++c) {
        const int home = board.Board[c];
        const QImage tile
            = picture
                  .copy(first.TileWidth * (home % n), first.TileHeight * (home / n), first.TileWidth, first.TileHeight)
                  .scaled(g.TileWidth, g.TileHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QPoint corner = paint.topLeft() + QPoint(CellLeft(g, n, c), CellTop(g, n, c));
        if (screen.copy(QRect(corner, tile.size())) != tile)
            return QStringLiteral("cell %1 does not show tile %2").arg(c).arg(home);
    }
    return {};
}

QString WaitForScaledBoard(const QRect& client, const QImage& picture, const BoardState& board)
{
    return WaitForNoMismatch([&] { return ScaledBoardMismatch(XSession::Grab(), client, picture, board); });
}

// A press in the scaled band that asks for `shift`: above and left of the board
// on the band's inner pixels, where the first window's board has its tiles.
QPoint ScaledPress(const BoardGeometry& g, const Shift& shift)
{
    const int columnMiddle = CellLeft(g, Level, shift.col) + g.TileWidth / 2;
    const int rowMiddle = CellTop(g, Level, shift.row * Level) + g.TileHeight / 2;
    switch (shift.kind) {
    case ColumnUp:
        return {columnMiddle, g.Margin - 3};
    case ColumnDown:
        return {columnMiddle, (g.Ey + g.PaintHeight) / 2};
    case RowLeft:
        return {g.Margin - 3, rowMiddle};
    default:
        return {(g.Ex + g.PaintWidth) / 2, rowMiddle};
    }
}

} // namespace

// The real window made larger by the window system: the board fills it, a game
// is solved by presses in the scaled margin, and the size is remembered.
class TestScaleE2e : public QObject {
    Q_OBJECT

private:
    PrivateGame own_;
    GameProcess game_;

private slots:
    void initTestCase()
    {
#ifndef PELMORA_TEST_HOOKS
        QSKIP("the game replays a known shuffle only in builds with PELMORA_TEST_HOOKS");
#endif
        own_.Prepare(QStringLiteral(PELMORA_BINARY));
        QVERIFY(!QTest::currentTestFailed());
    }

    void solvesAGameInALargerWindow()
    {
        const QImage mouse = BuiltinPicture(PictureId);
        game_.Start(own_.Program(), WithSeed(XSession::FreshPlayer(own_.Home()), Seed));
        QVERIFY(!QTest::currentTestFailed());
        const QString window = game_.Window();
        BoardState board = SolvedBoard(Level);
        QString mismatch = WaitForBoard(mouse, board);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("first window: ") + mismatch));

        // Wider than twice the first window, and not in its proportions.
        XSession::XDo({QStringLiteral("windowmove"), window, QStringLiteral("0"), QStringLiteral("0")});
        XSession::XDo({QStringLiteral("windowsize"), window, QStringLiteral("900"), QStringLiteral("760")});
        QRect client;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < WaitMs && client.width() != 900) {
            QThread::msleep(100);
            client = ClientArea(XSession::Grab());
        }
        QCOMPARE(client.width(), 900);
        const BoardGeometry g = FitGeometry(mouse.width(), mouse.height(), Level, client.size());
        QVERIFY2(g.Margin >= 44, qPrintable(QStringLiteral("margin %1").arg(g.Margin)));
        mismatch = WaitForScaledBoard(client, mouse, board);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("larger window: ") + mismatch));

        const std::vector<Shift> shuffle = KnownShuffle(Level, Seed, board);
        XSession::Focus(window);
        XSession::Key(QStringLiteral("F2"));
        mismatch = WaitForScaledBoard(client, mouse, board);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after Start: ") + mismatch));

        const QPoint paint = client.topLeft() + QPoint(g.Left, g.Top);
        int moves = 0;
        for (const Shift& press : PressesToSolve(shuffle, board)) {
            board.Shift(press.kind, press.col, press.row);
            ++moves;
            XSession::Click(paint + ScaledPress(g, press));
            if (board.IsSolved())
                break;
            mismatch = WaitForScaledBoard(client, mouse, board);
            QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after move %1: ").arg(moves) + mismatch));
        }
        QVERIFY(board.IsSolved());
        FinishGame(window, PlayerName);
        QVERIFY(!QTest::currentTestFailed());
        game_.Exit();
        QVERIFY(!QTest::currentTestFailed());

        const ResultPlace best = ReadResultPlace(own_.ResultsPath(), QByteArray::number(Level), 0);
        QCOMPARE(best.points, QByteArray::number(moves).rightJustified(PointsLength, '0'));
        // The size the player gave the window is remembered.
        QFile store(own_.HomeFile(QStringLiteral("config/Tandrel/registry.reg")));
        QVERIFY(store.open(QIODevice::ReadOnly));
        const int percent = ScalePercent(ComputeGeometry(mouse.width(), mouse.height(), Level), client.size());
        QVERIFY(percent >= 200);
        QVERIFY(QString::fromUtf8(store.readAll()).contains(QStringLiteral("\"Масштаб\"=\"%1\"").arg(percent)));
    }
};

QTEST_GUILESS_MAIN(TestScaleE2e)
#include "test_scale_e2e.moc"
