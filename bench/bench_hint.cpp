// From the hint key to the hint on the board, in the game window itself: for each
// N = 3..9, 100 boards scrambled by the game's own shuffle (seeds 1..100), the
// time from "Подсказка" to the lit band, a fresh search every time (the worst
// case: later presses along the same solution need none).
#include "app/Form1.h"
#include "bench/SeededShuffle.h"
#include "board/BoardView.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <vector>

constexpr int BoardsPerSize = 100;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TForm1 form;
    // Starting a 3×3 game builds the solver's table in the background; a player
    // cannot press H sooner than this. The shuffles below stand in for games.
    form.N2Click();
    form.State().InGame = false;
    QThread::msleep(1000);
    std::printf("%3s %10s %10s %10s\n", "N", "med ms", "p95 ms", "max ms");
    for (int n = 3; n <= 9; ++n) {
        for (QAction* item : form.LevelItems()) {
            if (item->data().toInt() == n)
                item->trigger();
        }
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
    return 0;
}
