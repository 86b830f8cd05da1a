#include "board/game/ScaledGeometry.h"
#include "board/view/BoardView.h"
#include "board/view/PictureLoader.h"
#include "platform/AppError.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <random>

Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

const QRgb Green = qRgb(0, 128, 0);

// Every pixel different, so a tile shows exactly which part of the picture it is.
QImage NumberedPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8)));
    }
    return picture;
}

QImage PictureCell(const QImage& picture, const BoardGeometry& g, int n, int cell)
{
    return picture.copy(g.TileWidth * (cell % n), g.TileHeight * (cell / n), g.TileWidth, g.TileHeight);
}

QImage Rendered(const BoardView& view)
{
    QImage target(view.size(), QImage::Format_RGB32);
    target.fill(Qt::magenta);
    QPainter painter(&target);
    view.Paint(painter);
    return target;
}

QImage OneColour(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// The pixels of `area` in `image` that differ from `colour`, and how far they reach.
struct Marks {
    int dark = 0;
    int light = 0;
    QRect extent;
};

Marks MarksIn(const QImage& image, const QRect& area, QRgb colour)
{
    Marks marks;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == colour)
                continue;
            marks.extent |= QRect(x, y, 1, 1);
            marks.dark += qGray(pixel) < 64 ? 1 : 0;
            marks.light += qGray(pixel) > 192 ? 1 : 0;
        }
    }
    return marks;
}

} // namespace

class TestBoardView : public QObject {
    Q_OBJECT

private slots:
    void builtinPictures_data();
    void builtinPictures();
    void unknownBuiltinPictureIsAnError_data();
    void unknownBuiltinPictureIsAnError();
    void iconIsBuiltIn();
    void rebuildCutsTilesAndSizesThePaintArea();
    void tilesFollowTheBoard_data();
    void tilesFollowTheBoard();
    void shiftingMovesEntriesWithoutCopyingPixels();
    void paintShowsTilesGapsMarginsAndFrame();
    void paintAfterShiftShowsTheMovedTiles();
    void everyPressIsReported();
    void fittedIntoAClientArea();
    void aNewSizeKeepsTheTilesWhereTheyAre();
    void tileNumbersInTheCorner_data();
    void tileNumbersInTheCorner();
    void tileNumbersTravelWithTheirTiles();
};

void TestBoardView::builtinPictures_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QSize>("size");
    QTest::newRow("strawberry") << 1 << QSize(215, 343);
    QTest::newRow("shark") << 2 << QSize(372, 206);
    QTest::newRow("mouse") << 3 << QSize(288, 272);
    QTest::newRow("cat") << 4 << QSize(275, 289);
}

void TestBoardView::builtinPictures()
{
    QFETCH(int, id);
    QFETCH(QSize, size);
    const QImage picture = LoadBuiltinPicture(id);
    QCOMPARE(picture.size(), size);
    QCOMPARE(picture.format(), QImage::Format_Indexed8);

    // 256-colour, uncompressed Windows bitmaps.
    QFile file(QStringLiteral(":/pictures/%1.bmp").arg(id));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QCOMPARE(qFromLittleEndian<qint32>(data + 18), size.width());
    QCOMPARE(qFromLittleEndian<qint32>(data + 22), size.height());
    QCOMPARE(qFromLittleEndian<quint16>(data + 28), quint16(8));
    QCOMPARE(qFromLittleEndian<quint32>(data + 30), quint32(0));
}

void TestBoardView::unknownBuiltinPictureIsAnError_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("0") << 0;
    QTest::newRow("5") << 5;
    QTest::newRow("7") << 7;
    QTest::newRow("99") << 99;
    QTest::newRow("-1") << -1;
}

void TestBoardView::unknownBuiltinPictureIsAnError()
{
    QFETCH(int, id);
    try {
        LoadBuiltinPicture(id);
        QFAIL("no error");
    } catch (const AppError& error) {
        QVERIFY(error.message().contains(QString::number(id)));
    }
}

void TestBoardView::iconIsBuiltIn()
{
    const QImage icon(QStringLiteral(":/pictures/pelmora.png"));
    QCOMPARE(icon.size(), QSize(256, 256));
    QVERIFY(QFile::exists(QStringLiteral(":/pictures/pelmora.svg")));
}

void TestBoardView::rebuildCutsTilesAndSizesThePaintArea()
{
    BoardView view;
    view.SetPicture(LoadBuiltinPicture(3));
    view.Rebuild(3);
    QCOMPARE(view.size(), QSize(335, 319));
    QCOMPARE(view.minimumSize(), QSize(335, 319));
    QCOMPARE(view.maximumSize(), QSize(335, 319));
    QCOMPARE(view.Geometry().Ex, 313);
    QCOMPARE(view.Geometry().Ey, 295);
    QCOMPARE(view.TileCount(), 9);
    for (int c = 0; c < 9; ++c) {
        QCOMPARE(view.Tile(c).size(), QSize(96, 90));
        QCOMPARE(view.Tile(c), PictureCell(view.Picture(), view.Geometry(), 3, c));
    }

    view.SetPicture(LoadBuiltinPicture(2));
    view.Rebuild(9);
    QCOMPARE(view.size(), QSize(425, 259));
    QCOMPARE(view.Geometry().WindowWidth, 448);
    QCOMPARE(view.Geometry().WindowHeight, 353);
    QCOMPARE(view.TileCount(), 81);
    QCOMPARE(view.Tile(80).size(), QSize(41, 22));

    // A size that does not fit the board leaves the view as it was.
    QVERIFY_THROWS_EXCEPTION(AppError, view.Rebuild(0));
    QVERIFY_THROWS_EXCEPTION(AppError, view.Rebuild(15));
    QCOMPARE(view.size(), QSize(425, 259));
    QCOMPARE(view.TileCount(), 81);
}

void TestBoardView::tilesFollowTheBoard_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QSize>("pictureSize");
    for (int n = 3; n <= 9; ++n)
        QTest::addRow("%dx%d", n, n) << n << QSize(288, 272);
    QTest::newRow("1x1") << 1 << QSize(50, 40);
    QTest::newRow("14x14") << 14 << QSize(300, 290);
}

void TestBoardView::tilesFollowTheBoard()
{
    QFETCH(int, n);
    QFETCH(QSize, pictureSize);
    const QImage picture = NumberedPicture(pictureSize.width(), pictureSize.height());
    BoardView view;
    view.SetPicture(picture);
    view.Rebuild(n);
    BoardState state;
    state.Reset(n);

    std::mt19937 engine(uint(n) * 7919u);
    for (int round = 0; round < 5; ++round) {
        for (int step = 0; step < 25; ++step) {
            // Kinds -1 and 4 are among them: they move neither.
            const int kind = int(engine() % 6) - 1;
            const int col = int(engine() % n);
            const int row = int(engine() % n);
            state.Shift(kind, col, row);
            view.ShiftTiles(kind, col, row);
        }
        for (int c = 0; c <= state.LastCell; ++c)
            QCOMPARE(view.Tile(c), PictureCell(picture, view.Geometry(), n, state.Board[c]));
    }
}

void TestBoardView::shiftingMovesEntriesWithoutCopyingPixels()
{
    BoardView view;
    view.SetPicture(NumberedPicture(90, 90));
    view.Rebuild(3);
    const uchar* pixelsOf4 = view.Tile(4).constBits();
    const uchar* pixelsOf1 = view.Tile(1).constBits();
    view.ShiftTiles(ColumnUp, 1, 0);
    QCOMPARE(view.Tile(1).constBits(), pixelsOf4);
    QCOMPARE(view.Tile(7).constBits(), pixelsOf1);
}

void TestBoardView::paintShowsTilesGapsMarginsAndFrame()
{
    BoardView view;
    view.SetPicture(LoadBuiltinPicture(3));
    view.Rebuild(3);
    const QImage image = Rendered(view);
    const BoardGeometry& g = view.Geometry();
    const QImage& picture = view.Picture();

    // Every tile pixel where its cell is.
    for (int c = 0; c < 9; ++c) {
        const int left = 22 + (c % 3) * 97;
        const int top = 22 + (c / 3) * 91;
        QCOMPARE(image.copy(left, top, 96, 90), PictureCell(picture, g, 3, c));
    }
    // Gaps between tiles, the gap after the last tile, the bands and the unshown
    // leftover rows of the picture all show the window's green.
    const QList<QPoint> green{{118, 50}, {215, 200}, {312, 100}, {100, 112}, {100, 294}, {313, 100}, {100, 295},
                              {10, 100}, {100, 10},  {320, 100}, {100, 300}, {100, 316}, {10, 10},   {332, 316}};
    for (const QPoint& p : green)
        QVERIFY2(image.pixel(p) == Green, qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));

    // The raised frame in the outermost pixels: light outside on the top and left,
    // dark outside on the bottom and right, the other way round one pixel inside.
    const QPalette desktop = QGuiApplication::palette();
    const QRgb light = desktop.color(QPalette::Light).rgb();
    const QRgb dark = desktop.color(QPalette::Dark).rgb();
    QVERIFY(light != dark);
    QCOMPARE(image.pixel(0, 0), light);
    QCOMPARE(image.pixel(100, 0), light);
    QCOMPARE(image.pixel(0, 100), light);
    QCOMPARE(image.pixel(100, 1), dark);
    QCOMPARE(image.pixel(1, 100), dark);
    QCOMPARE(image.pixel(334, 100), dark);
    QCOMPARE(image.pixel(100, 318), dark);
    QCOMPARE(image.pixel(333, 100), light);
    QCOMPARE(image.pixel(100, 317), light);
    QCOMPARE(image.pixel(2, 100), Green);

    // Nothing is left unpainted.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QVERIFY(image.pixel(x, y) != qRgb(255, 0, 255));
    }
}

void TestBoardView::paintAfterShiftShowsTheMovedTiles()
{
    BoardView view;
    view.SetPicture(NumberedPicture(288, 272));
    view.Rebuild(3);
    view.ShiftTiles(RowRight, 0, 2);
    const QImage image = Rendered(view);
    const BoardGeometry& g = view.Geometry();
    // Cells 6, 7, 8 now show picture cells 8, 6, 7.
    QCOMPARE(image.copy(22, 22 + 2 * 91, 96, 90), PictureCell(view.Picture(), g, 3, 8));
    QCOMPARE(image.copy(22 + 97, 22 + 2 * 91, 96, 90), PictureCell(view.Picture(), g, 3, 6));
    QCOMPARE(image.copy(22 + 2 * 97, 22 + 2 * 91, 96, 90), PictureCell(view.Picture(), g, 3, 7));
    QCOMPARE(image.copy(22, 22, 96, 90), PictureCell(view.Picture(), g, 3, 0));
}

void TestBoardView::everyPressIsReported()
{
    BoardView view;
    view.SetPicture(LoadBuiltinPicture(3));
    view.Rebuild(3);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy spy(&view, &BoardView::MouseDown);

    QTest::mousePress(&view, Qt::RightButton, Qt::ShiftModifier, QPoint(314, 200));
    QTest::mouseRelease(&view, Qt::RightButton, Qt::ShiftModifier, QPoint(314, 200));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(spy[0][1].toInt(), 314);
    QCOMPARE(spy[0][2].toInt(), 200);

    // A double click through the window system: two presses.
    spy.clear();
    QTest::mouseDClick(view.windowHandle(), Qt::LeftButton, {}, QPoint(100, 10));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy[1][1].toInt(), 100);
    QCOMPARE(spy[1][2].toInt(), 10);
}

// Fitted into its window's client area, the view takes the scaled geometry's
// place and size and draws each tile, picture cell scaled, at its scaled cell.
void TestBoardView::fittedIntoAClientArea()
{
    QWidget client;
    auto* view = new BoardView(&client);
    const QImage picture = NumberedPicture(288, 272);
    view->SetPicture(picture);
    view->Rebuild(3);
    QCOMPARE(view->Geometry(), ComputeGeometry(288, 272, 3));

    QSignalSpy rebuilt(view, &BoardView::Rebuilt);
    view->FitInto(QSize(1032, 1014));
    QCOMPARE(rebuilt.count(), 1);
    const BoardGeometry& g = view->Geometry();
    QCOMPARE(g, FitGeometry(288, 272, 3, QSize(1032, 1014)));
    QCOMPARE(view->geometry(), QRect(g.Left, g.Top, g.PaintWidth, g.PaintHeight));
    QCOMPARE(view->DesignGeometry(), ComputeGeometry(288, 272, 3));
    // The same client area again changes nothing.
    view->FitInto(QSize(1032, 1014));
    QCOMPARE(rebuilt.count(), 1);

    const QImage image = Rendered(*view);
    for (int c = 0; c < 9; ++c) {
        QCOMPARE(view->Tile(c).size(), QSize(g.TileWidth, g.TileHeight));
        const QImage expected = PictureCell(picture, ComputeGeometry(288, 272, 3), 3, c)
                                    .scaled(g.TileWidth, g.TileHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QCOMPARE(image.copy(CellLeft(g, 3, c), CellTop(g, 3, c), g.TileWidth, g.TileHeight), expected);
    }
    // The scaled gaps and bands show the green, the frame its outer pixels.
    const QList<QPoint> green{{66, 500},  {10, 66},    {360, 500}, {362, 500}, {954, 500},
                              {500, 897}, {1000, 500}, {500, 960}, {2, 2}};
    for (const QPoint& p : green)
        QVERIFY2(image.pixel(p) == Green, qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
    QCOMPARE(image.pixel(0, 500), QGuiApplication::palette().color(QPalette::Light).rgb());
    // A hint lights the scaled band, also where the first window's band ends.
    view->ShowHint(Move{ColumnUp, 1, 1});
    QCOMPARE(Rendered(*view).pixel(CellLeft(g, 3, 1) + 2, g.Margin - 3), qRgb(255, 215, 0));
    view->ShowHint(std::nullopt);
    QCOMPARE(image.pixel(g.PaintWidth - 1, 500), QGuiApplication::palette().color(QPalette::Dark).rgb());

    // Back to the first window's client area: the first window's board.
    view->FitInto(QSize(344, 338));
    QCOMPARE(view->Geometry(), ComputeGeometry(288, 272, 3));
    QCOMPARE(view->geometry(), QRect(5, 5, 335, 319));
    QCOMPARE(view->Tile(4), PictureCell(picture, view->Geometry(), 3, 4));
}

// A new size cuts the tiles again where they lie: the board the player sees
// stays the board they left.
void TestBoardView::aNewSizeKeepsTheTilesWhereTheyAre()
{
    QWidget client;
    auto* view = new BoardView(&client);
    view->SetPicture(NumberedPicture(300, 290));
    view->Rebuild(5);
    BoardState state;
    state.Reset(5);
    std::mt19937 engine(2026);
    for (int step = 0; step < 40; ++step) {
        const int kind = int(engine() % 4);
        const int col = int(engine() % 5);
        const int row = int(engine() % 5);
        state.Shift(kind, col, row);
        view->ShiftTiles(kind, col, row);
    }
    QWidget otherClient;
    auto* solved = new BoardView(&otherClient);
    solved->SetPicture(view->Picture());
    solved->Rebuild(5);
    for (const QSize client : {QSize(700, 650), QSize(1300, 900), QSize(360, 360)}) {
        view->FitInto(client);
        solved->FitInto(client);
        for (int c = 0; c <= state.LastCell; ++c)
            QCOMPARE(view->Tile(c), solved->Tile(state.Board[c]));
    }
    // A rebuild lays the picture out solved again, at the size fitted last.
    view->Rebuild(5);
    QCOMPARE(view->Geometry(), solved->Geometry());
    for (int c = 0; c <= state.LastCell; ++c)
        QCOMPARE(view->Tile(c), solved->Tile(c));
}

void TestBoardView::tileNumbersInTheCorner_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::newRow("black") << QColor(Qt::black);
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("grey") << QColor(128, 128, 128);
    QTest::newRow("red") << QColor(Qt::red);
}

// Dark digits outlined in light show in every tile's top-left corner on any
// picture, inside the tile and clear of the cursor's frame, sized with the tile.
void TestBoardView::tileNumbersInTheCorner()
{
    QFETCH(QColor, colour);
    const QRgb plain = colour.rgb();
    QList<int> heights;
    for (const int n : {3, 9}) {
        BoardView view;
        view.SetPicture(OneColour(QSize(288, 272), colour));
        view.Rebuild(n);
        QVERIFY(!view.TileNumbers());
        const QRect tile = view.CellRect(n * n - 1);
        QCOMPARE(MarksIn(Rendered(view), tile, plain).extent, QRect());

        view.SetTileNumbers(true);
        const QImage image = Rendered(view);
        const Marks marks = MarksIn(image, tile, plain);
        QVERIFY2(marks.dark > 10 && marks.light > 10, qPrintable(QStringLiteral("%1 × %1").arg(n)));
        // In the corner, within the tile less the three pixels of the cursor's frame.
        QVERIFY(tile.adjusted(3, 3, -3, -3).contains(marks.extent));
        QVERIFY(marks.extent.left() < tile.left() + 6);
        QVERIFY(QRect(tile.topLeft(), tile.size() / 2).contains(marks.extent.center()));
        heights.append(marks.extent.height());
        // Every tile has its number, and the numbers differ.
        QImage first;
        for (int cell = 0; cell < n * n; ++cell) {
            const QRect corner(view.CellRect(cell).topLeft(), marks.extent.size() + QSize(3, 3));
            const QImage shown = image.copy(corner);
            QVERIFY(MarksIn(image, corner, plain).extent.isValid());
            QVERIFY(shown != first);
            if (cell == 0)
                first = shown;
        }
    }
    QVERIFY(heights[0] > heights[1] + 5);
}

// A tile's number goes where the tile goes: a shift, and a line drawn away
// from its cells as a slide or a drag draws it.
void TestBoardView::tileNumbersTravelWithTheirTiles()
{
    const QColor grey(150, 150, 150);
    BoardView view;
    view.SetPicture(OneColour(QSize(288, 272), grey));
    view.Rebuild(3);
    view.SetTileNumbers(true);
    const QImage before = Rendered(view);
    auto corner = [&](int cell, QPoint by = {}) { return QRect(view.CellRect(cell).topLeft() + by, QSize(40, 40)); };

    view.ShiftTiles(RowRight, 0, 0);
    QImage after = Rendered(view);
    QCOMPARE(after.copy(corner(1)), before.copy(corner(0)));
    QCOMPARE(after.copy(corner(2)), before.copy(corner(1)));
    QCOMPARE(after.copy(corner(0)), before.copy(corner(2)));

    // Row 2 drawn half a cell right, then column 1 a whole cell down.
    const int rowPitch = CellPitch(view.Geometry(), LineAxis::Row);
    view.SetLineOffset(LineAxis::Row, 1, rowPitch / 2);
    after = Rendered(view);
    QCOMPARE(after.copy(corner(3, QPoint(rowPitch / 2, 0))), before.copy(corner(3)));
    QCOMPARE(after.copy(corner(4, QPoint(rowPitch / 2, 0))), before.copy(corner(4)));
    view.SetLineOffset(LineAxis::Column, 0, CellPitch(view.Geometry(), LineAxis::Column));
    after = Rendered(view);
    QCOMPARE(after.copy(corner(3)), before.copy(corner(2)));
    QCOMPARE(after.copy(corner(0)), before.copy(corner(6)));
    QCOMPARE(after.copy(corner(4)), before.copy(corner(4)));

    view.SetTileNumbers(false);
    QCOMPARE(MarksIn(Rendered(view), view.CellRect(3), grey.rgb()).extent, QRect());
}

QTEST_MAIN(TestBoardView)
#include "test_board_view.moc"
