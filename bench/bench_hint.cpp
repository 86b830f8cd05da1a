// From the hint key to the hint on the board, in the game window itself: for each
// N = 2..14 (the menu's 3..9 and the sizes only a stored level builds; a 1×1
// board is never out of place), 100 boards scrambled by the game's own shuffle
// (seeds 1..100), the time from "Подсказка" to the lit band, a fresh search every
// time (the worst case: later presses along the same solution need none).
#include "app/Form1.h"
#include "bench/SeededShuffle.h"
#include "board/solver/Solver.h"
#include "board/view/BoardView.h"
#include "settings/Settings.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

constexpr int BoardsPerSize = 100;

// Times the hint on the shuffles of the board size `form` shows.
void MeasureHints(TForm1& form)
{
    const int n = form.State().BoardSize;
    std::vector<double> times;
    for (int seed = 1; seed <= BoardsPerSize; ++seed) {
        SeededRandom random(unsigned(seed * 1000 + n));
        Putanica(n, random, [&](int kind, int col, int row) {
            form.MakeMove(Move{ShiftKind(kind), kind <= ColumnDown ? col : row, 1});
        });
        if (form.State().IsSolved())
            continue;
        QElapsedTimer clock;
        clock.start();
        form.HintItem->trigger();
        while (!form.PaintBox->Hint())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("%3d %10.3f %10.3f %10.3f\n", n, Percentile(times, 0.5), Percentile(times, 0.95),
                Percentile(times, 1.0));
}

int main(int argc, char** argv)
{
    // The sizes beyond the menu are stored levels: settings and results go to a
    // folder of the benchmark's own, never the player's.
    const QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toLocal8Bit());
    QApplication app(argc, argv);
    TForm1 form;
    // Starting a 3×3 game builds the solver's table in the background; a player
    // cannot press H sooner than this. The shuffles below stand in for games.
    form.N2Click();
    form.State().InGame = false;
    QThread::msleep(1000);
    std::printf("%3s %10s %10s %10s\n", "N", "med ms", "p95 ms", "max ms");
    const std::atomic<bool> never{false};
    for (int n = 2; n <= MaxBoardSize; ++n) {
        // A game of this size would have its tables made while the player looks
        // at the board; the hints are measured with them ready.
        PrepareSolverTables(n, never);
        const QList<QAction*> levels = form.LevelItems();
        const auto item = std::find_if(levels.begin(), levels.end(),
                                       [n](const QAction* level) { return level->data().toInt() == n; });
        if (item != levels.end()) {
            (*item)->trigger();
            MeasureHints(form);
            continue;
        }
        RegWriteInteger(QStringLiteral("Pelmora"), QStringLiteral("Уровень"), n);
        TForm1 stored;
        MeasureHints(stored);
    }
    return 0;
}
