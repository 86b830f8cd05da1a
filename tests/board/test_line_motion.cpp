/*
 * Checks, pixel by pixel, how BoardView draws a row or column away from its cells, and how
 * LineSlide brings it home. Most tests render a view into an image and compare it with a still
 * board, or with a second view that reached the same state by a plainer way. A line's offset and
 * the shifts of its tiles work against each other: a shift changes the offset by one cell the
 * other way, so the screen stays as it was until the offset is cleared or slides to zero.
 */
#include "board/view/BoardView.h"
#include "board/view/LineSlide.h"

#include <QPaintEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

// Lets QtTest carry a LineAxis in a data column.
Q_DECLARE_METATYPE(LineAxis)

namespace {

// The colour expected in the gaps between tiles.
const QRgb Green = qRgb(0, 128, 0);
// The cursor frame is one pixel of Outline at the tile's edge, then two of Band.
const QRgb Outline = qRgb(0, 0, 0);
const QRgb Band = qRgb(255, 224, 0);

// Every pixel different, so a pixel shows exactly which part of the picture it is.
QImage NumberedPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Red and green hold the low bytes of x and y, blue their higher bits: (287, 271) becomes
        // (31, 15, 0x85). Blue is at least 0x80, so no pixel of the picture can be mistaken for
        // Green, Outline or Band, whose blue is 0.
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, 0x80 | ((x >> 8) << 2) | (y >> 8)));
    }
    return picture;
}

// Paints `area` of the view into an image of the view's size. The magenta fill shows up wherever
// the view leaves a pixel unpainted.
QImage Rendered(const BoardView& view, const QRect& area)
{
    QImage target(view.size(), QImage::Format_RGB32);
    target.fill(Qt::magenta);
    QPainter painter(&target);
    view.Paint(painter, area);
    return target;
}

QImage Rendered(const BoardView& view)
{
    return Rendered(view, view.rect());
}

// Brings a value into 0 to length - 1. The remainder of a negative number is negative or zero in
// C++, hence the added length: -97 on a ring of 291 gives 194.
int Wrapped(int value, int length)
{
    return ((value % length) + length) % length;
}

// The pixel that a line moved `offset` along shows at `along` pixels from the
// start of its band, `across` pixels into it: counted back along the ring of
// tiles and gaps of the still board.
QRgb MovedLinePixel(const QImage& still, const BoardView& view, LineAxis axis, int line, int offset, int along,
                    int across)
{
    const int n = view.BoardSize();
    const int pitch = CellPitch(view.Geometry(), axis);
    // With three cells of pitch 97 and an offset of 30, the pixel at 10 comes from -20, which
    // wraps to 271: pixel 77 of the last tile.
    const int from = Wrapped(along - offset, n * pitch);
    // The last pixel of each pitch is gap. The ring has one after its last tile too, so the colour
    // is given here rather than read from the still image.
    if (from % pitch == pitch - 1)
        return Green;
    const QRect band = view.LineRect(axis, line);
    return axis == LineAxis::Row ? still.pixel(band.left() + from, band.top() + across)
                                 : still.pixel(band.left() + across, band.top() + from);
}

// Collects the regions that a widget is asked to paint.
class PaintRegions : public QObject {
public:
    // Grows with each paint event, so a test must empty it before the next step.
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // False passes the event on, so the widget still paints itself.
        return false;
    }
};

} // namespace

// A line drawn away from its cells, the keyboard cursor's frame and the slide
// that brings a moved line home.
class TestLineMotion : public QObject {
    Q_OBJECT

private slots:
    void movedLineWrapsRound_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<LineAxis>("axis");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("offset");
        QTest::newRow("row 1 of 3, 30 px right") << 3 << LineAxis::Row << 1 << 30;
        QTest::newRow("row 0 of 3, one cell left") << 3 << LineAxis::Row << 0 << -97;
        // One full round of 291 pixels and 50 more, which must look the same as 50.
        QTest::newRow("row 2 of 3, round and on") << 3 << LineAxis::Row << 2 << 3 * 97 + 50;
        QTest::newRow("column 2 of 3, 1 px up") << 3 << LineAxis::Column << 2 << -1;
        QTest::newRow("column 0 of 4, far down") << 4 << LineAxis::Column << 0 << 1000;
        QTest::newRow("row 8 of 9, far left") << 9 << LineAxis::Row << 8 << -777;
        QTest::newRow("column 4 of 9, onto the gap") << 9 << LineAxis::Column << 4 << 30;
    }

    void movedLineWrapsRound()
    {
        QFETCH(int, n);
        QFETCH(LineAxis, axis);
        QFETCH(int, line);
        QFETCH(int, offset);
        BoardView view;
        view.SetPicture(NumberedPicture(288, 272));
        view.Rebuild(n);
        const QImage still = Rendered(view);
        view.SetLineOffset(axis, line, offset);
        const QImage moved = Rendered(view);

        const QRect band = view.LineRect(axis, line);
        for (int y = 0; y < moved.height(); ++y) {
            for (int x = 0; x < moved.width(); ++x) {
                const QPoint p(x, y);
                // Outside the band nothing may change.
                QRgb expected = still.pixel(p);
                if (band.contains(p)) {
                    expected = axis == LineAxis::Row
                        ? MovedLinePixel(still, view, axis, line, offset, x - band.left(), y - band.top())
                        : MovedLinePixel(still, view, axis, line, offset, y - band.top(), x - band.left());
                }
                if (moved.pixel(p) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
            }
        }

        // Only the band is drawn when only the band is asked for.
        const QImage bandOnly = Rendered(view, band);
        QCOMPARE(bandOnly.copy(band), moved.copy(band));

        view.ClearLineOffset();
        // Clearing the offset must bring back the still board exactly, with no trace of the moved
        // line.
        QCOMPARE(Rendered(view), still);
    }

    void onlyWhatMovesIsPaintedAgain()
    {
        BoardView view;
        view.SetPicture(NumberedPicture(288, 272));
        view.Rebuild(3);
        view.show();
        // The first paints of a new window cover more than one line. They are let through before
        // the filter goes in, or they would be counted below.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();
        PaintRegions regions;
        view.installEventFilter(&regions);

        view.SetLineOffset(LineAxis::Column, 1, 25);
        QTRY_VERIFY(!regions.painted.isEmpty());
        // The region must be the column's band exactly: more would be wasted painting, less would
        // leave old pixels standing.
        QCOMPARE(regions.painted, QRegion(view.LineRect(LineAxis::Column, 1)));

        regions.painted = QRegion();
        view.SetLineOffset(LineAxis::Column, 1, -40);
        QTRY_VERIFY(!regions.painted.isEmpty());
        QCOMPARE(regions.painted, QRegion(view.LineRect(LineAxis::Column, 1)));

        regions.painted = QRegion();
        view.ClearLineOffset();
        // Both changes are made before the event loop runs again, so the expected region joins the
        // column left behind and the tile of cell 0.
        view.SetCursorCell(0);
        QTRY_VERIFY(!regions.painted.isEmpty());
        QCOMPARE(regions.painted, QRegion(view.LineRect(LineAxis::Column, 1)) + QRect(22, 22, 96, 90));
    }

    void shiftsOfTheMovedLineLeaveTheScreen()
    {
        BoardView view;
        view.SetPicture(NumberedPicture(288, 272));
        view.Rebuild(3);
        view.SetLineOffset(LineAxis::Row, 1, 20);
        const QImage held = Rendered(view);
        view.ShiftTiles(RowRight, 0, 1);
        view.ShiftTiles(RowRight, 0, 1);
        // The tiles have moved two cells right in row 1, yet the picture is the same, because the
        // offset went from 20 to 20 - 194 = -174.
        QCOMPARE(Rendered(view), held);
        QCOMPARE(view.MovedLine()->offset, 20 - 2 * 97);
        // Other lines move as ever.
        view.ShiftTiles(ColumnUp, 0, 0);
        QVERIFY(Rendered(view) != held);
        QCOMPARE(view.MovedLine()->offset, 20 - 2 * 97);

        view.ClearLineOffset();
        BoardView plain;
        plain.SetPicture(NumberedPicture(288, 272));
        plain.Rebuild(3);
        plain.ShiftTiles(RowRight, 0, 1);
        plain.ShiftTiles(RowRight, 0, 1);
        plain.ShiftTiles(ColumnUp, 0, 0);
        // Once the offset is gone, the view shows all three shifts, as a view that never held a
        // line does.
        QCOMPARE(Rendered(view), Rendered(plain));
    }

    void cursorFrameSitsInsideItsTile()
    {
        BoardView view;
        view.SetPicture(NumberedPicture(288, 272));
        view.Rebuild(3);
        const QImage still = Rendered(view);
        view.SetCursorCell(4);
        const QImage framed = Rendered(view);
        // Cell 4 is the middle one of the 3 × 3 board: one pitch of 97 across and one of 91 down
        // from the first tile at (22, 22).
        const QRect tile(22 + 97, 22 + 91, 96, 90);
        for (int y = 0; y < framed.height(); ++y) {
            for (int x = 0; x < framed.width(); ++x) {
                const QPoint p(x, y);
                // The distance to the nearest edge of the tile, 0 on the edge itself. QRect's
                // right() and bottom() are the last pixels inside, so all four sides count alike.
                const int depth = std::min({x - tile.left(), tile.right() - x, y - tile.top(), tile.bottom() - y});
                const QRgb expected = !tile.contains(p) || depth >= 3 ? still.pixel(p) : depth == 0 ? Outline : Band;
                if (framed.pixel(p) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
            }
        }
        // The frame goes with its tile when the line moves, round the wrap as well.
        view.SetLineOffset(LineAxis::Row, 1, 97);
        QImage moved = Rendered(view);
        // The framed tile now stands in the last column. The samples are taken 40 pixels down,
        // away from the frame's top and bottom.
        QCOMPARE(moved.pixel(22 + 2 * 97, 22 + 91 + 40), Outline);
        QCOMPARE(moved.pixel(22 + 2 * 97 + 2, 22 + 91 + 40), Band);
        QCOMPARE(moved.pixel(22 + 97, 22 + 91 + 40), still.pixel(22, 22 + 91 + 40));
        // The tile now starts at 97 + 184 = 281 on a ring of 291, so it is split: its left edge
        // shows at 281, and its right edge, 95 pixels on, wraps to 376 - 291 = 85.
        view.SetLineOffset(LineAxis::Row, 1, 2 * 97 - 10);
        moved = Rendered(view);
        QCOMPARE(moved.pixel(22 + 3 * 97 - 10, 22 + 91 + 40), Outline);
        QCOMPARE(moved.pixel(22 + 85, 22 + 91 + 40), Outline);
        // The tile's pixel 9 would fall here, but the line must not be drawn past the last tile's
        // place.
        QCOMPARE(moved.pixel(22 + 3 * 97 - 1, 22 + 91 + 40), Green);

        view.SetCursorCell(std::nullopt);
        view.ClearLineOffset();
        QCOMPARE(Rendered(view), still);
    }

    void rebuildDropsMotionAndCursor()
    {
        BoardView view;
        view.SetPicture(NumberedPicture(288, 272));
        view.Rebuild(3);
        QSignalSpy rebuilt(&view, &BoardView::Rebuilt);
        view.SetLineOffset(LineAxis::Column, 2, 40);
        view.SetCursorCell(8);
        view.Rebuild(4);
        QCOMPARE(rebuilt.count(), 1);
        QVERIFY(!view.MovedLine());
        QVERIFY(!view.CursorCell());
        view.SetCursorCell(16);
        QVERIFY(!view.CursorCell());
        view.SetLineOffset(LineAxis::Row, 4, 10);
        QVERIFY(!view.MovedLine());
    }

    void slideBringsTheLineHome()
    {
        BoardView view;
        view.SetPicture(NumberedPicture(288, 272));
        view.Rebuild(3);
        LineSlide slide(view);
        QCOMPARE(slide.Duration(), 100);

        slide.Hold(LineAxis::Row, 0);
        // Hold comes before the shift, since only a held line takes up the shift in its offset.
        // The row went one cell left, so +97 keeps it where it was on screen.
        view.ShiftTiles(RowLeft, 0, 0);
        QCOMPARE(view.MovedLine()->offset, 97);
        slide.Run();
        QVERIFY(slide.Running());
        // The slide needs the event loop, which this waiting check keeps running.
        QTRY_VERIFY_WITH_TIMEOUT(!view.MovedLine(), 2000);
        QVERIFY(!slide.Running());

        // A new move ends the running slide at once.
        slide.Hold(LineAxis::Column, 1);
        view.ShiftTiles(ColumnDown, 1, 0);
        slide.Run();
        // No events have run since Run, so the line must still be away from home.
        QVERIFY(view.MovedLine());
        slide.Finish();
        QVERIFY(!slide.Running());
        QVERIFY(!view.MovedLine());

        // Without slides a held line jumps home.
        slide.SetDuration(0);
        slide.Hold(LineAxis::Column, 1);
        view.ShiftTiles(ColumnDown, 1, 0);
        slide.Run();
        QVERIFY(!slide.Running());
        QVERIFY(!view.MovedLine());

        // New tiles end a slide.
        slide.SetDuration(100);
        slide.Hold(LineAxis::Row, 2);
        view.ShiftTiles(RowRight, 0, 2);
        slide.Run();
        // The same size as before: cutting the tiles again is enough to end the slide.
        view.Rebuild(3);
        QVERIFY(!slide.Running());
        QVERIFY(!view.MovedLine());
    }

    // A press on a tile draws its row's and column's rings ahead of the drag;
    // whatever changes the board before the drag locks shows in the moved line.
    void linesReadiedByAPressShowTheBoardOfTheDrag_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("nothing") << QString();
        QTest::newRow("the pressed column shifts") << QStringLiteral("column");
        QTest::newRow("the pressed row shifts") << QStringLiteral("row");
        QTest::newRow("the cursor comes onto the tile") << QStringLiteral("cursor");
        QTest::newRow("the tiles are cut again") << QStringLiteral("rebuild");
    }

    void linesReadiedByAPressShowTheBoardOfTheDrag()
    {
        QFETCH(QString, change);
        // Changes nothing when `change` is empty. Otherwise it touches the row, the column or the
        // tile of cell 4, or cuts the board anew.
        const auto changeBoard = [&](BoardView& view) {
            if (change == u"column")
                view.ShiftTiles(ColumnUp, 1, 0);
            else if (change == u"row")
                view.ShiftTiles(RowRight, 0, 1);
            else if (change == u"cursor")
                view.SetCursorCell(4);
            else if (change == u"rebuild")
                view.Rebuild(4);
        };
        for (const LineAxis axis : {LineAxis::Row, LineAxis::Column}) {
            BoardView pressed;
            pressed.SetPicture(NumberedPicture(288, 272));
            pressed.Rebuild(3);
            pressed.PrepareDragFrom(4);
            // Gives work that the press may have left to the event loop a chance to run before the
            // board changes.
            QCoreApplication::processEvents();
            changeBoard(pressed);
            pressed.SetLineOffset(axis, 1, 30);

            BoardView plain;
            plain.SetPicture(NumberedPicture(288, 272));
            plain.Rebuild(3);
            // This view gets the same change and offset but no press, so any difference comes from
            // what the press readied.
            changeBoard(plain);
            plain.SetLineOffset(axis, 1, 30);
            QCOMPARE(Rendered(pressed), Rendered(plain));
        }
    }
};

// BoardView is a widget, so this test needs a full application object rather than the GUI-less
// one.
QTEST_MAIN(TestLineMotion)
#include "test_line_motion.moc"
