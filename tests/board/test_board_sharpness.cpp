#include "board/view/BoardView.h"

#include <QPixmap>
#include <QTest>

// Run with QT_SCALE_FACTOR=2: two device pixels to each logical one.
namespace {

// One-pixel stripes: across in the upper half of the picture, down in the lower,
// so that any blurring or stretching of a tile shows in its pixels.
QImage Stripes(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool dark = y < height / 2 ? x % 2 == 0 : y % 2 == 0;
            picture.setPixel(x, y, dark ? qRgb(10, 20, 30) : qRgb(240, 230, 220));
        }
    }
    return picture;
}

} // namespace

class TestBoardSharpness : public QObject {
    Q_OBJECT

private slots:
    void everyPixelOfTheFileIsShown_data();
    void everyPixelOfTheFileIsShown();
};

void TestBoardSharpness::everyPixelOfTheFileIsShown_data()
{
    QTest::addColumn<bool>("lineMoved");
    QTest::newRow("board at rest") << false;
    QTest::newRow("a row drawn moved, as in a drag or a slide") << true;
}

void TestBoardSharpness::everyPixelOfTheFileIsShown()
{
    QFETCH(bool, lineMoved);
    QWidget window;
    auto* view = new BoardView(&window);
    window.resize(600, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(view->devicePixelRatioF(), 2.0);

    // A picture of twice the board's logical size: 288 × 272 on the board.
    const QImage picture = Stripes(576, 544);
    view->SetPicture(picture, QSize(288, 272));
    view->Rebuild(3);
    view->FitInto(QSize(344, 338));
    const BoardGeometry& g = view->Geometry();
    QCOMPARE(g.TileWidth, 96);
    const int offset = 10;
    if (lineMoved)
        view->SetLineOffset(LineAxis::Row, 1, offset);

    const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), QSize(2 * g.PaintWidth, 2 * g.PaintHeight));
    for (int c = 0; c < 9; ++c) {
        const QImage tile
            = picture.copy(2 * g.TileWidth * (c % 3), 2 * g.TileHeight * (c / 3), 2 * g.TileWidth, 2 * g.TileHeight);
        QCOMPARE(view->Tile(c).size(), tile.size());
        const bool moved = lineMoved && c / 3 == 1;
        // A moved tile is shown whole where the offset puts it, if it stays in the row.
        if (moved && c % 3 == 2)
            continue;
        const int left = 2 * (CellLeft(g, 3, c) + (moved ? offset : 0));
        const QImage onScreen = shown.copy(left, 2 * CellTop(g, 3, c), tile.width(), tile.height());
        QVERIFY2(onScreen == tile, qPrintable(QStringLiteral("cell %1").arg(c)));
    }
}

QTEST_MAIN(TestBoardSharpness)
#include "test_board_sharpness.moc"
