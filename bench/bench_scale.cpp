// The board filling a large window: a shift and its redraw of a 9×9 board in a
// 1920×1080 window against the floor of drawing the same scaled tiles from a
// cache, and the steps of resizing the game window itself up to that size.
#include "app/Form1.h"
#include "bench/BusyPicture.h"
#include "board/game/ScaledGeometry.h"
#include "board/view/BoardView.h"
#include "board/view/PictureLoader.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The client area of a 1920×1080 window: its menu and status bar taken off.
const QSize FullHdClient(1920, 1036);

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

// Taken in turns, a few of each at a time, so that a busy machine slows both
// alike and the ratio of their medians stays meaningful.
void ShiftAgainstFloor(const QImage& picture, const QSize& size, const char* name)
{
    QWidget client;
    auto* view = new BoardView(&client);
    view->SetPicture(picture, size);
    view->Rebuild(9);
    view->FitInto(FullHdClient);
    const BoardGeometry& g = view->Geometry();
    QList<QImage> tiles;
    QList<QPoint> corners;
    for (int c = 0; c < 81; ++c) {
        tiles.append(view->Tile(c).copy());
        corners.append(QPoint(CellLeft(g, 9, c), CellTop(g, 9, c)));
    }
    QImage target(view->size(), QImage::Format_RGB32);
    constexpr int Rounds = 300;
    constexpr int PerRound = 4;
    double floorBest = 1e9;
    double moveBest = 1e9;
    std::vector<double> floorTimes;
    std::vector<double> moveTimes;
    QElapsedTimer timer;
    for (int round = 0; round < Rounds; ++round) {
        timer.start();
        for (int i = 0; i < PerRound; ++i) {
            QPainter painter(&target);
            for (int c = 0; c < 81; ++c)
                painter.drawImage(corners[c], tiles[c]);
        }
        const double floor = timer.nsecsElapsed() / 1e6 / PerRound;
        timer.start();
        for (int i = 0; i < PerRound; ++i) {
            view->ShiftTiles(RowRight, 0, i % 9);
            QPainter painter(&target);
            view->Paint(painter, view->TilesRect());
        }
        const double move = timer.nsecsElapsed() / 1e6 / PerRound;
        floorBest = std::min(floorBest, floor);
        moveBest = std::min(moveBest, move);
        floorTimes.push_back(floor);
        moveTimes.push_back(move);
    }
    std::printf("%s: paint area %d x %d, tiles %d x %d\n", name, g.PaintWidth, g.PaintHeight, g.TileWidth,
                g.TileHeight);
    std::printf("  floor best %.3f ms, median %.3f ms; shift with redraw best %.3f ms, median %.3f ms\n", floorBest,
                Median(floorTimes), moveBest, Median(moveTimes));
    std::printf("  shift with redraw: %.2f times the floor (best), %.2f (median)\n", moveBest / floorBest,
                Median(moveTimes) / Median(floorTimes));
}

// The game window at 9×9 grown step by step to 1920×1080, each step waited for
// until the window has painted it, as a window system's resize drags it.
void ResizeSteps()
{
    RegWriteInteger(QStringLiteral("Pelmora"), QStringLiteral("Уровень"), 9);
    RegWriteInteger(QStringLiteral("Pelmora"), QStringLiteral("Рисунок"), 2);
    TForm1 form;
    form.show();
    QApplication::processEvents();
    const QSize from(1280, 720);
    const QSize to(1920, 1080);
    constexpr int Steps = 120;
    std::vector<double> all;
    std::vector<double> cutting;
    std::vector<double> placing;
    QElapsedTimer timer;
    for (int step = 1; step <= Steps; ++step) {
        const QSize size = from + (to - from) * step / Steps;
        const QSize tileBefore = form.PaintBox->Tile(0).size();
        timer.start();
        form.resize(size);
        QApplication::processEvents();
        form.repaint();
        const double ms = timer.nsecsElapsed() / 1e6;
        all.push_back(ms);
        (form.PaintBox->Tile(0).size() != tileBefore ? cutting : placing).push_back(ms);
    }
    std::printf("resize steps of the 9 x 9 window from %d x %d to %d x %d (%d steps, board at %d %%):\n", from.width(),
                from.height(), to.width(), to.height(), Steps,
                ScalePercent(form.PaintBox->DesignGeometry(), form.centralWidget()->size()));
    std::printf("  median %.2f ms, 90th percentile %.2f ms, max %.2f ms\n", Median(all), Percentile(all, 0.9),
                Percentile(all, 1.0));
    if (!cutting.empty())
        std::printf("  %zu steps cut the tiles anew: median %.2f ms; %zu kept them: median %.2f ms\n", cutting.size(),
                    Median(cutting), placing.size(), placing.empty() ? 0.0 : Median(placing));
}

} // namespace

int main(int argc, char** argv)
{
    // Settings go to a folder of the benchmark's own, never the player's.
    const QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    QApplication app(argc, argv);
    const QImage shark = LoadBuiltinPicture(2);
    ShiftAgainstFloor(shark, shark.size(), "9 x 9, built-in picture 2 in a 1920 x 1080 window");
    // A photograph kept at the screen's size, shown at the size that fits the
    // first window of any level.
    const QImage photo = BusyPicture(1920, 1080);
    ShiftAgainstFloor(photo, photo.size().scaled(MaxPictureSize(AvailableScreen, MaxBoardSize), Qt::KeepAspectRatio),
                      "9 x 9, a 1920 x 1080 photograph in a 1920 x 1080 window");
    ResizeSteps();
    return 0;
}
