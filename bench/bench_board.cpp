/*
 * Benchmarks the board at 9×9 with Qt Test: drawing, moving, cutting, loading and shuffling.
 * initTestCase makes the pictures that the other cases read, and a case that needs a view builds
 * its own, so shifts in one never show in another. Preparation stays outside the timed blocks. The
 * interleaved case keeps its own clock, because it compares two costs within one run.
 */
#include "bench/BusyPicture.h"
#include "board/game/BoardModel.h"
#include "board/shuffle/SeededShuffle.h"
#include "board/view/BoardView.h"
#include "board/view/PictureLoader.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

class BenchBoard : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the others, and skips them if it fails.
    void initTestCase();
    void floorDrawTiles();
    void shiftAndRedraw();
    void shiftAndRenderWidget();
    void shiftAndRedrawAgainstFloorInterleaved();
    void rebuild1000();
    void loadAndScale4000x3000();
    void rebuildScaled4000x3000();
    void shuffle9x9();

private:
    QImage picture1000_;
    QTemporaryDir dir_;
    QString largeFile_;
};

void BenchBoard::initTestCase()
{
    picture1000_ = BusyPicture(1000, 1000);
    largeFile_ = dir_.filePath(QStringLiteral("large.bmp"));
    // Written as 24-bit BMP, 4000 × 3000 × 3 = 36 million bytes of pixels, so the load case spends
    // its time on reading and scaling rather than on decompression.
    QVERIFY(BusyPicture(4000, 3000).convertToFormat(QImage::Format_RGB888).save(largeFile_, "BMP"));
}

// The floor: 81 pre-cut tiles drawn at their places, nothing else.
void BenchBoard::floorDrawTiles()
{
    BoardView view;
    view.SetPicture(picture1000_);
    view.Rebuild(9);
    QList<QImage> tiles;
    QList<QPoint> corners;
    for (int c = 0; c < 81; ++c) {
        tiles.append(view.Tile(c));
        corners.append(QPoint(CellLeft(view.Geometry(), 9, c), CellTop(view.Geometry(), 9, c)));
    }
    QImage target(view.size(), QImage::Format_RGB32);
    // The painter is opened inside the timed block, as in shiftAndRedraw, so both carry that cost.
    QBENCHMARK
    {
        QPainter painter(&target);
        for (int c = 0; c < 81; ++c)
            painter.drawImage(corners[c], tiles[c]);
    }
}

// One move as the game makes it: the tiles of one row shift, then the whole paint
// area is drawn again.
void BenchBoard::shiftAndRedraw()
{
    BoardView view;
    view.SetPicture(picture1000_);
    view.Rebuild(9);
    QImage target(view.size(), QImage::Format_RGB32);
    int row = 0;
    QBENCHMARK
    {
        view.ShiftTiles(RowRight, 0, row);
        row = (row + 1) % 9;
        QPainter painter(&target);
        view.Paint(painter);
    }
}

// The same through the widget's own painting, with Qt's paint event machinery.
void BenchBoard::shiftAndRenderWidget()
{
    BoardView view;
    view.SetPicture(picture1000_);
    view.Rebuild(9);
    QImage target(view.size(), QImage::Format_RGB32);
    int col = 0;
    QBENCHMARK
    {
        view.ShiftTiles(ColumnUp, col, 0);
        col = (col + 1) % 9;
        view.render(&target);
    }
}

// The two above, taken in turns and each at its best of many rounds, so that a busy
// machine slows both alike and their ratio stays meaningful.
void BenchBoard::shiftAndRedrawAgainstFloorInterleaved()
{
    BoardView view;
    view.SetPicture(picture1000_);
    view.Rebuild(9);
    QList<QImage> tiles;
    QList<QPoint> corners;
    for (int c = 0; c < 81; ++c) {
        // Deep copies, because the view's tiles are shifted between the floor's rounds and must
        // not change what the floor draws.
        tiles.append(view.Tile(c).copy());
        corners.append(QPoint(CellLeft(view.Geometry(), 9, c), CellTop(view.Geometry(), 9, c)));
    }
    QImage target(view.size(), QImage::Format_RGB32);
    constexpr int Rounds = 40;
    constexpr int PerRound = 25;
    // Kept as the smallest time of 40 rounds; the huge start value makes the first round replace
    // it.
    double floorBest = 1e9;
    double moveBest = 1e9;
    QElapsedTimer timer;
    for (int round = 0; round < Rounds; ++round) {
        timer.start();
        for (int i = 0; i < PerRound; ++i) {
            QPainter painter(&target);
            for (int c = 0; c < 81; ++c)
                painter.drawImage(corners[c], tiles[c]);
        }
        // Nanoseconds to milliseconds for one draw: 50,000,000 ns for 25 draws give 2 ms.
        floorBest = std::min(floorBest, timer.nsecsElapsed() / 1e6 / PerRound);
        timer.start();
        for (int i = 0; i < PerRound; ++i) {
            view.ShiftTiles(RowRight, 0, i % 9);
            QPainter painter(&target);
            view.Paint(painter);
        }
        moveBest = std::min(moveBest, timer.nsecsElapsed() / 1e6 / PerRound);
    }
    qInfo("floor %.3f ms, shift with redraw %.3f ms: %.2f times the floor", floorBest, moveBest, moveBest / floorBest);
}

void BenchBoard::rebuild1000()
{
    BoardView view;
    view.SetPicture(picture1000_);
    QBENCHMARK
    {
        view.Rebuild(9);
    }
}

void BenchBoard::loadAndScale4000x3000()
{
    const QSize limit = MaxPictureSize(AvailableScreen, 9);
    QImage picture;
    QBENCHMARK
    {
        picture = LoadPictureFile(largeFile_, limit);
    }
    // Checks, outside the timed block, that the picture was scaled in its 4:3 shape: 1190 × 3 / 4
    // = 892.5, rounded to 893.
    QCOMPARE(picture.size(), QSize(1190, 893));
}

void BenchBoard::rebuildScaled4000x3000()
{
    BoardView view;
    view.SetPicture(LoadPictureFile(largeFile_, MaxPictureSize(AvailableScreen, 9)));
    QBENCHMARK
    {
        view.Rebuild(9);
    }
}

// Start's scramble at 9×9: 90 shifts, each redrawn.
void BenchBoard::shuffle9x9()
{
    BoardView view;
    view.SetPicture(picture1000_);
    view.Rebuild(9);
    BoardState state;
    state.Reset(9);
    ShuffleRandom random(FreshShuffleSeed());
    QImage target(view.size(), QImage::Format_RGB32);
    // The board is not solved again between iterations: each shuffle goes on from where the last
    // one ended, in state and view alike.
    QBENCHMARK
    {
        Putanica(9, random, [&](int kind, int col, int row) {
            // Model and view take the same shift, or the picture would no longer match the board.
            state.Shift(kind, col, row);
            view.ShiftTiles(kind, col, row);
            QPainter painter(&target);
            view.Paint(painter);
        });
    }
}

// Makes a QApplication, which widgets need; the moc file follows because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(BenchBoard)
#include "bench_board.moc"
