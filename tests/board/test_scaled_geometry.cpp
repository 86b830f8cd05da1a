/*
 * Checks how the board follows the size of its client area, and that presses and drags still find
 * the right line or tile at the scales tried. FitGeometry turns picture size, board size and
 * client area into one BoardGeometry, and HitTest, TileAt and CellPitch then read positions out of
 * that record, so the pixel numbers of the later slots follow from the table of the first. Qt Test
 * feeds each slot that has a partner ending in _data with that partner's rows, one run per row.
 * ScalePercent and ClientAtPercent are checked as opposites of each other.
 */
#include "board/game/LineDrag.h"
#include "board/game/ScaledGeometry.h"

#include <QTest>

// The board fitted into a client area: what is drawn where, and what a press
// there does.
class TestScaledGeometry : public QObject {
    Q_OBJECT

private slots:
    void fitsTheClientArea_data();
    void fitsTheClientArea();
    void pressesInTheScaledBands_data();
    void pressesInTheScaledBands();
    void tilesUnderTheScaledBoard();
    void scalePercent_data();
    void scalePercent();
};

// The numbers of a row depend on one another: the fifth is margin + n × (tile width + gap), and
// the sixth is the same with the tile height. In the first window that makes 22 + 3 × (96 + 1) =
// 313 and 22 + 3 × (90 + 1) = 295. Changing one number of a row means working out the others
// again.
void TestScaledGeometry::fitsTheClientArea_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("n");
    QTest::addColumn<QSize>("client");
    // Tile width and height, gap, margin, Ex, Ey, paint width and height, left, top.
    QTest::addColumn<QList<int>>("expected");
    // The mouse at 3 × 3: a first window with a 344 × 338 client area.
    QTest::newRow("first window") << QSize(288, 272) << 3 << QSize(344, 338)
                                  << QList<int>{96, 90, 1, 22, 313, 295, 335, 319, 5, 5};
    QTest::newRow("a pixel short below: still the first board")
        << QSize(288, 272) << 3 << QSize(344, 337) << QList<int>{96, 90, 1, 22, 313, 295, 335, 319, 5, 5};
    QTest::newRow("a pixel wider: the same board")
        << QSize(288, 272) << 3 << QSize(345, 338) << QList<int>{96, 90, 1, 22, 313, 295, 335, 319, 5, 5};
    // The client is 344 × 338 times 1.5 both ways, but the board is fitted in whole pixels, not
    // multiplied: a tile is 145 wide here, where 1.5 × 96 would give 144.
    QTest::newRow("150 %") << QSize(288, 272) << 3 << QSize(516, 507)
                           << QList<int>{145, 136, 1, 33, 471, 444, 504, 480, 6, 9};
    QTest::newRow("300 %") << QSize(288, 272) << 3 << QSize(1032, 1014)
                           << QList<int>{293, 274, 3, 67, 955, 898, 1022, 971, 5, 17};
    // 438 / 338 is about 1.3 and 1600 / 344 about 4.7, so the smaller factor sets the scale. The
    // width left over is split evenly to within a pixel: 582 on the left, 1600 - 582 - 437 = 581
    // on the right.
    QTest::newRow("wide and low: the height decides, centred across")
        << QSize(288, 272) << 3 << QSize(1600, 438) << QList<int>{126, 118, 1, 28, 409, 385, 437, 415, 582, 7};
    QTest::newRow("narrow and high: the width decides, centred down")
        << QSize(288, 272) << 3 << QSize(520, 1000) << QList<int>{146, 137, 1, 33, 474, 447, 507, 483, 7, 254};
    // Only the tiles give way here, from 96 × 90 to 51 × 47. The bands keep their 22 pixels, so
    // they stay wide enough to press.
    QTest::newRow("smaller than the first window: the margin stays")
        << QSize(288, 272) << 3 << QSize(200, 200) << QList<int>{51, 47, 1, 22, 178, 166, 200, 189, 0, 5};
    // The shark at 9 × 9 filling a full-HD screen's client area.
    QTest::newRow("9 x 9 full screen") << QSize(372, 206) << 9 << QSize(1904, 1000)
                                       << QList<int>{154, 82, 3, 82, 1495, 847, 1588, 959, 155, 13};
}

void TestScaledGeometry::fitsTheClientArea()
{
    QFETCH(QSize, picture);
    QFETCH(int, n);
    QFETCH(QSize, client);
    QFETCH(QList<int>, expected);
    const BoardGeometry g = FitGeometry(picture.width(), picture.height(), n, client);
    // The order has to be that of the expected column, because the two lists are compared index by
    // index.
    const QList<int> got{g.TileWidth, g.TileHeight, g.Gap,         g.Margin, g.Ex,
                         g.Ey,        g.PaintWidth, g.PaintHeight, g.Left,   g.Top};
    QCOMPARE(got, expected);
    // Whatever the scale, the window the board comes in first stays the same,
    // and the board stays inside the client area.
    const BoardGeometry first = ComputeGeometry(picture.width(), picture.height(), n);
    QCOMPARE(g.WindowWidth, first.WindowWidth);
    QCOMPARE(g.WindowHeight, first.WindowHeight);
    // The bare Margin is the constant that the scaled g.Margin may not fall below; the 200 × 200
    // row is the one that presses on this limit.
    QVERIFY(g.Margin >= Margin);
    // Touching the edge is allowed: the 200 × 200 row ends at exactly 0 + 200.
    QVERIFY(g.Left >= 0 && g.Left + g.PaintWidth <= client.width());
    QVERIFY(g.Top >= 0 && g.Top + g.PaintHeight <= client.height());
}

// x and y count from the corner of the painted board, not of the client area: the first window has
// the board 5 pixels down, yet y = 21 is the last row of a 22 pixel band. Where kind is -1 the
// line is not looked at, and its 0 only fills the column.
void TestScaledGeometry::pressesInTheScaledBands_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("kind"); // -1: no shift
    QTest::addColumn<int>("line");
    // The mouse at 3 × 3, first window: margin 22, Ex 313, Ey 295.
    const QSize first(344, 338);
    QTest::newRow("100 %: top band's last row") << first << 22 << 21 << int(ColumnUp) << 0;
    QTest::newRow("100 %: below the design's band is a tile") << first << 22 << 22 << -1 << 0;
    QTest::newRow("100 %: x = Ex") << first << 313 << 10 << -1 << 0;
    // 150 %: margin 33, gap 1, pitch 146 × 137, Ex 471, Ey 444, paint 504 × 480.
    const QSize half(516, 507);
    QTest::newRow("150 %: top band, outside the design's 22 pixels") << half << 33 << 32 << int(ColumnUp) << 0;
    QTest::newRow("150 %: first tile pixel") << half << 33 << 33 << -1 << 0;
    // A column owns its tile and the gap after it. Column 0 runs from 33 to 33 + 146 - 1 = 178,
    // and column 1 starts at 179.
    QTest::newRow("150 %: gap after tile 0 belongs to column 0") << half << 178 << 0 << int(ColumnUp) << 0;
    QTest::newRow("150 %: column 1 from its first pixel") << half << 179 << 0 << int(ColumnUp) << 1;
    QTest::newRow("150 %: gap after the last tile") << half << 470 << 0 << int(ColumnUp) << 2;
    // The pixel just past the last gap belongs to no band: 471 gives nothing and 472 is already
    // the right band. Downwards it is the same with 444 and 445.
    QTest::newRow("150 %: x = Ex") << half << 471 << 0 << -1 << 0;
    QTest::newRow("150 %: right band, row 0") << half << 472 << 33 << int(RowRight) << 0;
    // 503 is the paint width less one, and row 2 runs from 33 + 2 × 137 = 307 to 443.
    QTest::newRow("150 %: right band's far corner of row 2") << half << 503 << 443 << int(RowRight) << 2;
    QTest::newRow("150 %: y = Ey") << half << 100 << 444 << -1 << 0;
    QTest::newRow("150 %: bottom band") << half << 100 << 445 << int(ColumnDown) << 0;
    QTest::newRow("150 %: left band, gap after row 0") << half << 32 << 169 << int(RowLeft) << 0;
    QTest::newRow("150 %: left band, row 1") << half << 32 << 170 << int(RowLeft) << 1;
    QTest::newRow("150 %: corner") << half << 32 << 32 << -1 << 0;
    // 300 %: margin 67, gap 3, pitch 296 × 277, Ex 955, Ey 898, paint 1022 × 971.
    const QSize triple(1032, 1014);
    QTest::newRow("300 %: top band's last row") << triple << 67 << 66 << int(ColumnUp) << 0;
    QTest::newRow("300 %: first tile pixel") << triple << 67 << 67 << -1 << 0;
    QTest::newRow("300 %: three-pixel gap after tile 0") << triple << 362 << 10 << int(ColumnUp) << 0;
    QTest::newRow("300 %: column 1") << triple << 363 << 10 << int(ColumnUp) << 1;
    QTest::newRow("300 %: gap after the last tile") << triple << 954 << 10 << int(ColumnUp) << 2;
    QTest::newRow("300 %: x = Ex") << triple << 955 << 10 << -1 << 0;
    QTest::newRow("300 %: right band, row 1") << triple << 956 << 500 << int(RowRight) << 1;
    QTest::newRow("300 %: right band's last pixel, row 0") << triple << 1021 << 67 << int(RowRight) << 0;
    QTest::newRow("300 %: y = Ey") << triple << 500 << 898 << -1 << 0;
    // (500 - 67) / 296 leaves one whole column before the point, hence column 1.
    QTest::newRow("300 %: bottom band") << triple << 500 << 899 << int(ColumnDown) << 1;
    QTest::newRow("300 %: bottom band's last pixel") << triple << 500 << 970 << int(ColumnDown) << 1;
    QTest::newRow("300 %: left band, last row") << triple << 0 << 897 << int(RowLeft) << 2;
    QTest::newRow("300 %: left band's last pixel") << triple << 66 << 67 << int(RowLeft) << 0;
    QTest::newRow("300 %: bottom-right corner") << triple << 1000 << 950 << -1 << 0;
}

void TestScaledGeometry::pressesInTheScaledBands()
{
    QFETCH(QSize, client);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, kind);
    QFETCH(int, line);
    const BoardGeometry g = FitGeometry(288, 272, 3, client);
    const std::optional<MarginHit> hit = HitTest(g, x, y);
    if (kind < 0) {
        QVERIFY(!hit);
        return;
    }
    // A failed QVERIFY leaves the slot, so the lines below never read an empty hit.
    QVERIFY(hit);
    QCOMPARE(hit->Kind, kind);
    // The condition takes in both comparisons: a column shift is checked by its column, a row
    // shift by its row.
    QCOMPARE(kind == ColumnUp || kind == ColumnDown ? hit->Col : hit->Row, line);
}

// A drag starts only from a tile of the scaled board; the gap after the last
// tile and the bands are the presses'.
void TestScaledGeometry::tilesUnderTheScaledBoard()
{
    const BoardGeometry g = FitGeometry(288, 272, 3, QSize(1032, 1014));
    QVERIFY(!TileAt(g, 3, 66, 500));
    QCOMPARE(TileAt(g, 3, 67, 67)->col, 0);
    // Between two tiles the gap counts as the tile before it: tile 0 covers 67 to 359, its gap 360
    // to 362.
    QCOMPARE(TileAt(g, 3, 362, 67)->col, 0);
    QCOMPARE(TileAt(g, 3, 363, 67)->col, 1);
    // The last pixel of the last tile: 67 + 2 × 296 + 293 - 1 = 951 across and 67 + 2 × 277 + 274
    // - 1 = 894 down. One pixel further, in either direction, there is no tile to drag.
    QCOMPARE(TileAt(g, 3, 951, 894)->col, 2);
    QCOMPARE(TileAt(g, 3, 951, 894)->row, 2);
    QVERIFY(!TileAt(g, 3, 952, 500));
    QVERIFY(!TileAt(g, 3, 500, 895));
    // The pitch is measured along the line's own direction, so a row steps by tile width plus gap,
    // 293 + 3, and a column by tile height plus gap, 274 + 3.
    QCOMPARE(CellPitch(g, LineAxis::Row), 296);
    QCOMPARE(CellPitch(g, LineAxis::Column), 277);
}

void TestScaledGeometry::scalePercent_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("percent");
    QTest::newRow("first window") << QSize(344, 338) << 100;
    // The percentage does not go below 100, even where the board itself is drawn smaller.
    QTest::newRow("smaller") << QSize(300, 300) << 100;
    QTest::newRow("150 %") << QSize(516, 507) << 150;
    QTest::newRow("the smaller side decides") << QSize(1600, 507) << 150;
    QTest::newRow("300 %") << QSize(1032, 1014) << 300;
}

void TestScaledGeometry::scalePercent()
{
    QFETCH(QSize, client);
    QFETCH(int, percent);
    const BoardGeometry first = ComputeGeometry(288, 272, 3);
    QCOMPARE(ScalePercent(first, client), percent);
    // The way back works only where both sides grew by the same factor. 100 also stands for 300 ×
    // 300, and 150 also for 1600 × 507, and neither client can be told from its percentage.
    if (percent > 100 && client.width() < 1600) {
        QCOMPARE(ClientAtPercent(first, percent), client);
    }
    QCOMPARE(ClientAtPercent(first, 100), QSize(344, 338));
}

QTEST_APPLESS_MAIN(TestScaledGeometry)
#include "test_scaled_geometry.moc"
