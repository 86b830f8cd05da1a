#include "bench/BusyPicture.h"
#include "board/game/LineDrag.h"
#include "board/view/BoardView.h"
#include "board/view/PictureLoader.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

constexpr int Rounds = 40;
constexpr int PerRound = 50;

// The best time per call of each of two steps, taken in turns over many rounds so
// that a busy machine slows both alike and their ratio stays meaningful. `before`,
// when given, runs ahead of every step and is not counted.
std::pair<double, double> BestOfInTurns(const std::function<void(int)>& floor, const std::function<void(int)>& step,
                                        const std::function<void(int)>& before = {})
{
    double floorBest = 1e9;
    double stepBest = 1e9;
    QElapsedTimer timer;
    for (int round = 0; round < Rounds; ++round) {
        timer.start();
        for (int i = 0; i < PerRound; ++i)
            floor(i);
        floorBest = std::min(floorBest, timer.nsecsElapsed() / 1e3 / PerRound);
        qint64 stepNs = 0;
        timer.start();
        for (int i = 0; i < PerRound; ++i) {
            if (before) {
                before(i);
                timer.start();
            }
            step(i);
            if (before)
                stepNs += timer.nsecsElapsed();
        }
        if (!before)
            stepNs = timer.nsecsElapsed();
        stepBest = std::min(stepBest, stepNs / 1e3 / PerRound);
    }
    return {floorBest, stepBest};
}

// The floor: the line's own tiles, pre-cut, drawn at their cells and nothing else.
std::function<void(int)> BareLineTiles(const BoardView& view, LineAxis axis, int line, QImage& target)
{
    const int n = view.BoardSize();
    QList<QImage> tiles;
    QList<QPoint> corners;
    for (int j = 0; j < n; ++j) {
        const int cell = axis == LineAxis::Row ? line * n + j : j * n + line;
        tiles.append(view.Tile(cell).copy());
        corners.append(QPoint(CellLeft(view.Geometry(), n, cell), CellTop(view.Geometry(), n, cell)));
    }
    return [tiles, corners, &target](int) {
        QPainter painter(&target);
        for (qsizetype j = 0; j < tiles.size(); ++j)
            painter.drawImage(corners[j], tiles[j]);
    };
}

// A 9 × 9 board of `picture`, with the image its paint area is drawn into and
// the rectangle of its middle row.
struct MiddleRow {
    explicit MiddleRow(const QImage& picture)
    {
        view.SetPicture(picture);
        view.Rebuild(9);
        target = QImage(view.size(), QImage::Format_RGB32);
        band = view.LineRect(LineAxis::Row, 4);
    }
    BoardView view;
    QImage target;
    QRect band;
};

void Report(const char* what, std::pair<double, double> times)
{
    qInfo("%s: floor %.1f us, step %.1f us: %.2f times the floor", what, times.first, times.second,
          times.second / times.first);
}

} // namespace

// A sliding line's frame and a drag's step, each against drawing the bare tiles
// of that line.
class BenchSlide : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString file = dir_.filePath(QStringLiteral("large.bmp"));
        QVERIFY(BusyPicture(4000, 3000).convertToFormat(QImage::Format_RGB888).save(file, "BMP"));
        large_ = LoadPictureFile(file, MaxPictureSize(AvailableScreen, 9));
    }

    // One frame of a slide of a 9 × 9 board's row and of its column: the offset
    // moves on, and the line's rectangle is drawn again, as its paint event draws it.
    void slideFrame()
    {
        for (const LineAxis axis : {LineAxis::Row, LineAxis::Column}) {
            BoardView view;
            view.SetPicture(BusyPicture(1000, 1000));
            view.Rebuild(9);
            QImage target(view.size(), QImage::Format_RGB32);
            const QRect band = view.LineRect(axis, 4);
            const int pitch = CellPitch(view.Geometry(), axis);
            // The move as the game makes it: the line held, its tiles shifted, the
            // board redrawn; then the slide's frames.
            view.SetLineOffset(axis, 4, 0);
            view.ShiftTiles(axis == LineAxis::Row ? RowRight : ColumnDown, 4, 4);
            {
                QPainter painter(&target);
                view.Paint(painter);
            }
            const auto times = BestOfInTurns(BareLineTiles(view, axis, 4, target), [&](int i) {
                view.SetLineOffset(axis, 4, -pitch + (i * 7) % pitch);
                QPainter painter(&target);
                view.Paint(painter, band);
            });
            Report(axis == LineAxis::Row ? "slide frame, 9x9 row of 1000x1000" : "slide frame, 9x9 column of 1000x1000",
                   times);
        }
    }

    // The first step of a drag, the one that locks its axis, once per drag: the
    // press on the middle tile, the idle moment after it, and then the step, which
    // alone is timed. Its row and its column, as a drag can lock either.
    void firstDragStep()
    {
        for (const LineAxis axis : {LineAxis::Row, LineAxis::Column}) {
            MiddleRow row(large_);
            BoardView& view = row.view;
            const QRect band = view.LineRect(axis, 4);
            const auto press = [&](int) {
                view.ClearLineOffset();
                view.PrepareDragFrom(40);
                QCoreApplication::processEvents();
            };
            const auto times = BestOfInTurns(
                BareLineTiles(view, axis, 4, row.target),
                [&](int i) {
                    view.SetLineOffset(axis, 4, LineDrag::LockDistance + i % 7);
                    QPainter painter(&row.target);
                    view.Paint(painter, band);
                },
                press);
            Report(axis == LineAxis::Row ? "first drag step, 9x9 row of 4000x3000 scaled"
                                         : "first drag step, 9x9 column of 4000x3000 scaled",
                   times);
        }
    }

    // What the idle moment after a press on a tile costs: the rings of its row and
    // its column drawn, against the floor of the row.
    void ringsAfterAPress()
    {
        MiddleRow row(large_);
        BoardView& view = row.view;
        const auto times = BestOfInTurns(BareLineTiles(view, LineAxis::Row, 4, row.target), [&](int i) {
            view.ShiftTiles(ColumnUp, i % 9, 0);
            view.PrepareDragFrom(40);
            QCoreApplication::processEvents();
        });
        Report("rings of the pressed tile's row and column, 9x9 of 4000x3000 scaled", times);
    }

    // One pointer move of a drag at 9 × 9 with the 4000 × 3000 picture scaled to
    // the screen: the drag follows the pointer, and the line is drawn again.
    void dragStep()
    {
        MiddleRow row(large_);
        BoardView& view = row.view;
        const BoardGeometry& g = view.Geometry();
        const QPoint press(CellLeft(g, 9, 40) + 10, CellTop(g, 9, 40) + 10);
        LineDrag drag(TileHit{4, 4}, press.x(), press.y());
        const auto times = BestOfInTurns(BareLineTiles(view, LineAxis::Row, 4, row.target), [&](int i) {
            drag.PointerAt(press.x() + 5 + (i * 13) % 600, press.y() + i % 3);
            view.SetLineOffset(drag.Axis(), drag.Line(), drag.Offset());
            QPainter painter(&row.target);
            view.Paint(painter, row.band);
        });
        Report("drag step, 9x9 row of 4000x3000 scaled", times);
    }

    // The same step through the widget's own painting, with Qt's paint event
    // machinery round it, for comparison.
    void dragStepThroughTheWidget()
    {
        MiddleRow row(large_);
        BoardView& view = row.view;
        const auto times = BestOfInTurns(BareLineTiles(view, LineAxis::Row, 4, row.target), [&](int i) {
            view.SetLineOffset(LineAxis::Row, 4, 5 + (i * 13) % 600);
            view.render(&row.target, row.band.topLeft(), QRegion(row.band));
        });
        Report("drag step through QWidget::render", times);
    }

private:
    QTemporaryDir dir_;
    QImage large_;
};

QTEST_MAIN(BenchSlide)
#include "bench_slide.moc"
