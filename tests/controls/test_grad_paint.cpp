/*
 * Checks gradient painting in stages: the integer scaling, the colour of a step, the list of bands
 * for a style and size, and the pixels painted from it. The band tests read the list from
 * GradientBands() directly, while the pixel tests start from an image filled with a sentinel
 * colour, so that a pixel nobody painted is noticed. Bands are meant to be painted in list order,
 * a later one covering an earlier one, and several checks rest on that order. The 3D frame and the
 * dotted focus rectangle are checked pixel by pixel at the end.
 */
#include "controls/GradPaint.h"

#include <QtTest>

namespace {

// Opaque magenta, a colour none of these tests paints. The alpha byte is 0xFF because pixel()
// reports that for an RGB32 image, so a direct comparison works.
constexpr QRgb Sentinel = 0xFFFF00FF;

QImage SentinelImage(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Sentinel);
    return image;
}

QString ColorText(QRgb rgb)
{
    return QStringLiteral("(%1,%2,%3)").arg(qRed(rgb)).arg(qGreen(rgb)).arg(qBlue(rgb));
}

} // namespace

class TestGradPaint : public QObject {
    Q_OBJECT

private slots:
    void scaleIntTruncatesTowardZero_data();
    void scaleIntTruncatesTowardZero();
    void stepColours_data();
    void stepColours();
    void linearBandsCoverEachLineOnceFromBeginToEnd_data();
    void linearBandsCoverEachLineOnceFromBeginToEnd();
    void centreBandsMeetInTheMiddle();
    void ellipseAndRectangleGeometry();
    void equalColoursFillUniformly_data();
    void equalColoursFillUniformly();
    void bandsPaintAsIfEachWerePaintedWhole_data();
    void bandsPaintAsIfEachWerePaintedWhole();
    void flatCentreStylesPaintBeginColour_data();
    void flatCentreStylesPaintBeginColour();
    void frameRingsAndCorners_data();
    void frameRingsAndCorners();
    void focusRectangleInvertsEveryOtherOutlinePixel();
};

void TestGradPaint::scaleIntTruncatesTowardZero_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("expected");
    // The result is a * b / c with the fraction dropped. Here 1 * -100 / 255 is about -0.39 and
    // gives 0; rounding down would give -1, and a falling colour would change one step too early.
    QTest::newRow("falling channel keeps its start") << 1 << -100 << 255 << 0;
    QTest::newRow("falling near the end") << 254 << -100 << 255 << -99;
    QTest::newRow("negative quotient") << -7 << 2 << 4 << -3;
    // 255 * 75 / 256 is about 74.7, so the last of 256 bands over 75 pixels starts at 74 and still
    // has one line to paint.
    QTest::newRow("band edge") << 255 << 75 << 256 << 74;
    // The product is 10,000,000,000, so it has to be formed in 64 bits although the operands and
    // the result fit an int.
    QTest::newRow("product beyond 32 bits") << 100000 << 100000 << 100000 << 100000;
    QTest::newRow("negative product beyond 32 bits") << 100000 << -100000 << 300000 << -33333;
}

void TestGradPaint::scaleIntTruncatesTowardZero()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, expected);
    QCOMPARE(ScaleInt(a, b, c), expected);
}

void TestGradPaint::stepColours_data()
{
    QTest::addColumn<uint>("begin");
    QTest::addColumn<uint>("end");
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("n");
    QTest::addColumn<uint>("expected");
    QTest::newRow("step 0 is the begin colour") << uint(clNavy) << uint(clAqua) << 0 << 12 << uint(clNavy);
    QTest::newRow("step n is the end colour") << uint(clNavy) << uint(clAqua) << 12 << 12 << uint(clAqua);
    // Each channel moves on its own from its begin value. Green is 0 + 255 * 6 / 12 = 127, blue is
    // 128 + 127 * 6 / 12 = 191, both with the fraction dropped.
    QTest::newRow("new button, step 6 of 12") << uint(clNavy) << uint(clAqua) << 6 << 12 << uint(RgbColor(0, 127, 191));
    QTest::newRow("dialog button, step 101 of 202")
        << uint(clMaroon) << uint(clRed) << 101 << 202 << uint(RgbColor(191, 0, 0));
    // The same step as the row above with the ends swapped, yet not the same colour: the change is
    // -63.5, truncated to -63, so red is 255 - 63 = 192 and not 191.
    QTest::newRow("dialog button pressed") << uint(clRed) << uint(clMaroon) << 101 << 202 << uint(RgbColor(192, 0, 0));
    QTest::newRow("falling 100 to 0, step 1")
        << uint(RgbColor(100, 100, 100)) << uint(clBlack) << 1 << 255 << uint(RgbColor(100, 100, 100));
    // The low byte of the value is read as red, which gives 15. The system colour is not looked
    // up, and the high byte that marks it is gone from the result.
    QTest::newRow("system colour taken as raw bytes")
        << uint(clBtnFace) << uint(clBtnFace) << 3 << 7 << uint(RgbColor(15, 0, 0));
}

void TestGradPaint::stepColours()
{
    QFETCH(uint, begin);
    QFETCH(uint, end);
    QFETCH(int, i);
    QFETCH(int, n);
    QFETCH(uint, expected);
    QCOMPARE(StepColor(MakeRamp(begin, end), i, n), TColor(expected));
}

void TestGradPaint::linearBandsCoverEachLineOnceFromBeginToEnd_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::newRow("horizontal, narrower than 256") << int(gsHorizontal) << 75 << 25;
    QTest::newRow("horizontal, wider than 256") << int(gsHorizontal) << 405 << 26;
    QTest::newRow("vertical, lower than 256") << int(gsVertical) << 75 << 25;
    QTest::newRow("vertical, higher than 256") << int(gsVertical) << 40 << 300;
}

void TestGradPaint::linearBandsCoverEachLineOnceFromBeginToEnd()
{
    QFETCH(int, style);
    QFETCH(int, W);
    QFETCH(int, H);
    // One test serves both directions: length is the size along the gradient, and across it each
    // band has to span the whole image.
    const bool alongWidth = style == gsHorizontal;
    const int length = alongWidth ? W : H;
    const auto bands = GradientBands(TGradientStyle(style), W, H, clBlack, clWhite);
    QVERIFY(!bands.empty());
    // The start required of the following band is kept in next, which rules out gaps and overlaps.
    // The red value starts at -1 so that black, with red 0, passes the strict comparison.
    int next = 0;
    int lastRed = -1;
    for (const GradientBand& band : bands) {
        QCOMPARE(band.Shape, BandShape::Rectangle);
        QCOMPARE(alongWidth ? band.Left : band.Top, next);
        QCOMPARE(alongWidth ? QPair(band.Top, band.Bottom) : QPair(band.Left, band.Right),
                 QPair(0, alongWidth ? H : W));
        next = alongWidth ? band.Right : band.Bottom;
        QVERIFY(RedOf(band.Color) > lastRed);
        lastRed = RedOf(band.Color);
    }
    QCOMPARE(next, length);
    // Below 256 pixels the first bands are empty, so the first line already
    // shows a later step; the last band always reaches the last line.
    if (length >= 256)
        QCOMPARE(bands.front().Color, clBlack);
    QCOMPARE(bands.back().Color, clWhite);
    // Up to 256 pixels each line has a band of its own; beyond that the 256 steps are spread over
    // more lines, so 405 columns still give 256 bands.
    QCOMPARE(int(bands.size()), qMin(length, 256));
}

void TestGradPaint::centreBandsMeetInTheMiddle()
{
    const auto rows = GradientBands(gsVertCenter, 75, 25, clNavy, clAqua);
    // 25 rows give 25 / 2 = 12 steps after step 0. Each step adds two bands, one from the top and
    // one from the bottom: step 0 takes rows 0 and 24, and step 12 takes row 12 twice.
    QCOMPARE(int(rows.size()), 2 * (12 + 1));
    QCOMPARE(rows[0].Top, 0);
    QCOMPARE(rows[1].Top, 24);
    QCOMPARE(rows[24].Top, 12);
    QCOMPARE(rows[25].Top, 12);
    QCOMPARE(rows[25].Color, clAqua);
    for (const GradientBand& row : rows)
        QCOMPARE(QPair(row.Left, row.Right), QPair(0, 75));

    // An even width: the two middle columns are painted once each by the last step.
    const auto columns = GradientBands(gsHorizCenter, 405, 26, clMaroon, clRed);
    QCOMPARE(int(columns.size()), 2 * (202 + 1));
    QCOMPARE(columns[404].Left, 202);
    QCOMPARE(columns[405].Left, 202);
    QCOMPARE(columns[405].Color, clRed);
    // Index 203 is 2 * 101 + 1, the right-hand band of step 101, so it starts at 404 - 101 = 303.
    // Its red is 128 + 127 * 101 / 202 = 191.
    QCOMPARE(columns[203].Left, 404 - 101);
    QCOMPARE(columns[203].Color, RgbColor(191, 0, 0));
}

void TestGradPaint::ellipseAndRectangleGeometry()
{
    const auto ellipses = GradientBands(gsElliptic, 75, 25, clBlack, clWhite);
    // One rectangle over the whole image comes first, then the ellipses from the outside in.
    QCOMPARE(int(ellipses.size()), 1 + 51);
    const GradientBand& all = ellipses.front();
    QCOMPARE(all.Shape, BandShape::Rectangle);
    // Right and Bottom are exclusive, while a QRect built from two points includes both, hence the
    // - 1.
    QCOMPARE(QRect(QPoint(all.Left, all.Top), QPoint(all.Right - 1, all.Bottom - 1)), QRect(0, 0, 75, 25));
    const GradientBand& outer = ellipses[1];
    QCOMPARE(outer.Shape, BandShape::Ellipse);
    // The box overhangs by a third of each side: 75 / 3 = 25 and 25 / 3 = 8. Its half axes are
    // 62.5 and 20.5, so even an image corner lies inside: (37.5 / 62.5)^2 + (12.5 / 20.5)^2 is
    // about 0.73, below 1.
    QCOMPARE(QList<int>({outer.Left, outer.Top, outer.Right, outer.Bottom}), QList<int>({-25, -8, 100, 33}));
    QCOMPARE(outer.Color, clBlack);
    const GradientBand& inner = ellipses.back();
    QCOMPARE(QList<int>({inner.Left, inner.Top, inner.Right, inner.Bottom}), QList<int>({37, 12, 38, 13}));
    QCOMPARE(inner.Color, clWhite);

    const auto rectangles = GradientBands(gsRectangle, 75, 25, clBlack, clWhite);
    QCOMPARE(int(rectangles.size()), 1 + 256);
    const GradientBand& first = rectangles[1];
    // The outermost rectangle reaches one pixel past the right and bottom edges, so painting a
    // band has to clip it to the image.
    QCOMPARE(QList<int>({first.Left, first.Top, first.Right, first.Bottom}), QList<int>({0, 0, 76, 26}));
    QCOMPARE(first.Color, clBlack);
    const GradientBand& last = rectangles.back();
    QCOMPARE(QList<int>({last.Left, last.Top, last.Right, last.Bottom}), QList<int>({37, 12, 39, 14}));
    QCOMPARE(last.Color, clWhite);
}

void TestGradPaint::equalColoursFillUniformly_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    const QList<QPair<const char*, TGradientStyle>> styles
        = {{"horizontal", gsHorizontal}, {"vertical", gsVertical},      {"elliptic", gsElliptic},
           {"rectangle", gsRectangle},   {"vert centre", gsVertCenter}, {"horiz centre", gsHorizCenter}};
    // The large sizes exceed 256 lines; the tiny ones leave hardly any room for steps, where
    // rounding could most easily leave a pixel out.
    const QList<QSize> sizes = {{75, 25}, {405, 26}, {300, 300}, {600, 520}, {3, 3}, {1, 1}, {2, 1}, {1, 2}, {301, 3}};
    for (const auto& [name, style] : styles)
        for (const QSize& size : sizes)
            QTest::addRow("%s %dx%d", name, size.width(), size.height()) << int(style) << size.width() << size.height();
}

void TestGradPaint::equalColoursFillUniformly()
{
    QFETCH(int, style);
    QFETCH(int, W);
    QFETCH(int, H);
    // A system colour value counts by its raw bytes here: red 15.
    for (const TColor color : {RgbColor(12, 200, 77), clBtnFace}) {
        QImage image = SentinelImage(W, H);
        // With equal ends each step has the same colour, so it does not matter which band covers a
        // pixel, only that one does.
        PaintGradient(image, TGradientStyle(style), color, color);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (image.pixel(x, y) != RawRgb(color))
                    QFAIL(qPrintable(
                        QStringLiteral("pixel (%1,%2) is %3").arg(x).arg(y).arg(ColorText(image.pixel(x, y)))));
    }
}

void TestGradPaint::bandsPaintAsIfEachWerePaintedWhole_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    const QList<QPair<const char*, TGradientStyle>> styles
        = {{"horizontal", gsHorizontal}, {"vertical", gsVertical},      {"elliptic", gsElliptic},
           {"rectangle", gsRectangle},   {"vert centre", gsVertCenter}, {"horiz centre", gsHorizCenter}};
    const QList<QSize> sizes = {{75, 25}, {405, 26}, {300, 300}, {600, 520}, {7, 3}};
    for (const auto& [name, style] : styles)
        for (const QSize& size : sizes)
            QTest::addRow("%s %dx%d", name, size.width(), size.height()) << int(style) << size.width() << size.height();
}

// Painting skips what a later band paints over; the picture must not change.
void TestGradPaint::bandsPaintAsIfEachWerePaintedWhole()
{
    QFETCH(int, style);
    QFETCH(int, W);
    QFETCH(int, H);
    // The reference picture paints each band in full and in list order, so later bands overwrite
    // earlier ones. Both pictures come from the same band list, so a difference points to the
    // painting and not to the geometry.
    QImage expected = SentinelImage(W, H);
    for (const GradientBand& band : GradientBands(TGradientStyle(style), W, H, clNavy, clAqua)) {
        const double cx = (band.Left + band.Right) / 2.0, cy = (band.Top + band.Bottom) / 2.0;
        const double rx = (band.Right - band.Left) / 2.0, ry = (band.Bottom - band.Top) / 2.0;
        // Bands may overhang the image, and setPixel() needs valid coordinates, so both loops are
        // clipped. For an empty band they do not run at all, so a zero rx or ry is never divided
        // by.
        for (int y = qMax(band.Top, 0); y < qMin(band.Bottom, H); ++y) {
            for (int x = qMax(band.Left, 0); x < qMin(band.Right, W); ++x) {
                // A pixel belongs to an ellipse when its centre, half a pixel in from its corner,
                // lies inside or on the curve. The innermost ellipse at 75x25 has its centre at
                // (37.5, 12.5), so u and v are 0 for pixel (37, 12) and it is painted.
                const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
                if (band.Shape == BandShape::Rectangle || u * u + v * v <= 1.0)
                    expected.setPixel(x, y, RawRgb(band.Color));
            }
        }
    }
    QImage painted = SentinelImage(W, H);
    PaintGradient(painted, TGradientStyle(style), clNavy, clAqua);
    QCOMPARE(painted, expected);
}

void TestGradPaint::flatCentreStylesPaintBeginColour_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    // One line gives 1 / 2 = 0 steps toward the centre, so edge and middle coincide. The begin
    // colour has to win there, although the middle line otherwise shows the end colour.
    QTest::newRow("vert centre, 1 high") << int(gsVertCenter) << 75 << 1;
    QTest::newRow("horiz centre, 1 wide") << int(gsHorizCenter) << 1 << 25;
    QTest::newRow("vert centre, 1 x 1") << int(gsVertCenter) << 1 << 1;
    QTest::newRow("horiz centre, 1 x 1") << int(gsHorizCenter) << 1 << 1;
}

void TestGradPaint::flatCentreStylesPaintBeginColour()
{
    QFETCH(int, style);
    QFETCH(int, W);
    QFETCH(int, H);
    QImage image = SentinelImage(W, H);
    PaintGradient(image, TGradientStyle(style), clNavy, clAqua);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            QCOMPARE(image.pixel(x, y), RawRgb(clNavy));
}

void TestGradPaint::frameRingsAndCorners_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("n");
    QTest::newRow("one ring") << 75 << 25 << 1;
    QTest::newRow("three rings") << 20 << 12 << 3;
    QTest::newRow("widest accepted at 75x25") << 75 << 25 << 7;
    // Zero and negative counts must leave the sentinel everywhere: k is at least 0 inside the
    // image, so k < n does not hold for any pixel.
    QTest::newRow("none") << 20 << 12 << 0;
    QTest::newRow("negative") << 20 << 12 << -3;
    // A 6x4 image has room for rings 0 and 1 only. The remaining three must draw nothing and not
    // paint back over the first two.
    QTest::newRow("more rings than fit") << 6 << 4 << 5;
}

void TestGradPaint::frameRingsAndCorners()
{
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(int, n);
    const QColor first(Qt::red), second(Qt::blue);
    QImage image = SentinelImage(W, H);
    PaintFrame3D(image, first, second, n);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Ring k holds the pixels k steps in from the nearest edge; its
            // right and bottom sides, corners included, take the second colour.
            const int k = qMin(qMin(x, y), qMin(W - 1 - x, H - 1 - y));
            QRgb expected = Sentinel;
            if (k < n)
                expected = (x == W - 1 - k || y == H - 1 - k) ? second.rgb() : first.rgb();
            if (image.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1,%2) is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(ColorText(image.pixel(x, y)), ColorText(expected))));
        }
    }
    if (n >= 1) {
        // The right and bottom sides own the corners they share with the other two, so the first
        // colour keeps only the top left one.
        QCOMPARE(image.pixel(0, 0), first.rgb());
        QCOMPARE(image.pixel(W - 1, 0), second.rgb());
        QCOMPARE(image.pixel(0, H - 1), second.rgb());
        QCOMPARE(image.pixel(W - 1, H - 1), second.rgb());
    }
}

void TestGradPaint::focusRectangleInvertsEveryOtherOutlinePixel()
{
    const int W = 75, H = 25;
    QImage plain(W, H, QImage::Format_RGB32);
    PaintGradient(plain, gsHorizontal, clNavy, clAqua);
    QImage focused = plain;
    DrawFocusRect(focused, 2, 2, W - 2, H - 2);
    // DrawFocusRect() takes exclusive right and bottom edges: W - 2 = 73 makes column 72 the last
    // one, which is W - 3 in this inclusive QRect.
    const QRect outline(QPoint(2, 2), QPoint(W - 3, H - 3));
    int inverted = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const bool onOutline = outline.contains(x, y)
                && (x == outline.left() || x == outline.right() || y == outline.top() || y == outline.bottom());
            // Inverting a colour always changes it, so an equal pixel is one that was left alone.
            const QRgb before = plain.pixel(x, y), after = focused.pixel(x, y);
            if (before == after)
                continue;
            QVERIFY2(onOutline, qPrintable(QStringLiteral("(%1,%2) changed").arg(x).arg(y)));
            // The mask drops the alpha byte, so only red, green and blue have to be inverted.
            QCOMPARE(after & 0xFFFFFF, ~before & 0xFFFFFF);
            ++inverted;
        }
    }
    // A dotted line: along the top edge changed and unchanged pixels alternate.
    for (int x = outline.left(); x < outline.right(); ++x)
        QVERIFY((plain.pixel(x, 2) == focused.pixel(x, 2)) != (plain.pixel(x + 1, 2) == focused.pixel(x + 1, 2)));
    // The outline is 71 by 21 pixels: 2 * (71 + 21) counts each corner twice, and - 4 corrects
    // that to 180. Half of them, 90, are inverted.
    QCOMPARE(inverted, (2 * (outline.width() + outline.height()) - 4) / 2);

    // Inverting the same pixels again restores them, so a second call with the same rectangle
    // erases the first.
    DrawFocusRect(focused, 2, 2, W - 2, H - 2);
    QCOMPARE(focused, plain);
}

QTEST_MAIN(TestGradPaint)
#include "test_grad_paint.moc"
