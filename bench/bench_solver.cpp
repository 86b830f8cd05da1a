// The solver on boards shuffled by the game's own shuffle: for each N = 1..14
// (the menu's 3..9 and the sizes only a stored level builds), 200 boards (seeds
// 1..200), median and 95th percentile of the solve time and of the solution's
// length in one-cell shifts, the length also against the shuffle's own 10×N
// shifts. Times are given twice: on the clock, and in the solving thread's own
// processor time, which other programs on a busy machine do not inflate. First
// the tables: built from nothing, and read from the cache; last, how soon a
// search stops when cancelled.
//
//   bench_solver [boards per size] [first size] [last size]
#include "bench/SeededShuffle.h"
#include "board/game/BoardModel.h"
#include "board/game/Move.h"
#include "board/solver/BeamSolver.h"
#include "board/solver/FourByFourTables.h"
#include "board/solver/Solver.h"

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

namespace {

double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Clock and processor milliseconds that `work` takes.
template <typename Work>
std::pair<double, double> Timed(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadMilliseconds();
    work();
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            ThreadMilliseconds() - cpuStart};
}

} // namespace

int main(int argc, char** argv)
{
    const int boardsPerSize = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    const std::atomic<bool> cancel{false};
    {
        BoardState solved;
        solved.Reset(3);
        const auto [wall, cpu] = Timed([&] { Solve(3, solved.Board, cancel); });
        std::printf("3x3 distance table, built once: %.1f ms (cpu %.1f ms)\n", wall, cpu);
        solved.Reset(4);
        const auto [buildWall, buildCpu] = Timed([&] { Solve(4, solved.Board, cancel); });
        std::printf("4x4 tables, built and written to the cache: %.1f ms (cpu %.1f ms)\n", buildWall, buildCpu);
        const QString path = cache.path() + QStringLiteral("/Tandrel/solver-4x4.bin");
        const auto [readWall, readCpu] = Timed([&] { LoadOrBuildFourByFourTables(path, cancel); });
        std::printf("4x4 tables, read from the cache: %.1f ms (cpu %.1f ms)\n", readWall, readCpu);
        for (int n = 5; n <= 9; ++n) {
            const auto [wall, cpu] = Timed([&] { PrepareBeamTables(n, cancel); });
            std::printf("%dx%d beam tables, built and written to the cache: %.1f ms (cpu %.1f ms)\n", n, n, wall, cpu);
        }
    }
    std::printf("%3s %9s %9s %9s %9s %9s %8s %8s %8s %8s %6s\n", "N", "med ms", "p95 ms", "max ms", "cpu med",
                "cpu p95", "med len", "p95 len", "max len", "med/10N", "fails");
    const int firstSize = argc > 2 ? std::atoi(argv[2]) : MinBoardSize;
    const int lastSize = argc > 3 ? std::atoi(argv[3]) : MaxBoardSize;
    for (int n = firstSize; n <= lastSize; ++n) {
        std::vector<double> times;
        std::vector<double> cpuTimes;
        std::vector<int> lengths;
        int failures = 0;
        for (int seed = 1; seed <= boardsPerSize; ++seed) {
            BoardState state;
            state.Reset(n);
            SeededRandom random(unsigned(seed * 1000 + n));
            Putanica(n, random, [&](int kind, int col, int row) { state.Shift(kind, col, row); });
            Solution solution;
            const auto [wall, cpu] = Timed([&] { solution = Solve(n, state.Board, cancel); });
            times.push_back(wall);
            cpuTimes.push_back(cpu);
            for (const Move& move : solution.moves)
                ApplyMove(state, move);
            if (solution.status != SolveStatus::Solved || !state.IsSolved())
                ++failures;
            lengths.push_back(ShiftCount(solution.moves));
        }
        const int median = Percentile(lengths, 0.5);
        std::printf("%3d %9.3f %9.3f %9.3f %9.3f %9.3f %8d %8d %8d %8.2f %6d\n", n, Percentile(times, 0.5),
                    Percentile(times, 0.95), Percentile(times, 1.0), Percentile(cpuTimes, 0.5),
                    Percentile(cpuTimes, 0.95), median, Percentile(lengths, 0.95), Percentile(lengths, 1.0),
                    median / (10.0 * n), failures);
        std::fflush(stdout);
    }
    // How soon a search sees its cancel flag: set 5 ms into a search, from
    // another thread (a negative time: the search had already ended).
    std::printf("%3s %16s\n", "N", "cancel seen, ms");
    for (int n = std::max(4, firstSize); n <= lastSize; ++n) {
        BoardState state;
        state.Reset(n);
        SeededRandom random(unsigned(98 * 1000 + n));
        Putanica(n, random, [&](int kind, int col, int row) { state.Shift(kind, col, row); });
        std::atomic<bool> stop{false};
        std::chrono::steady_clock::time_point returned;
        std::thread search([&] {
            Solve(n, state.Board, stop);
            returned = std::chrono::steady_clock::now();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto setAt = std::chrono::steady_clock::now();
        stop = true;
        search.join();
        std::printf("%3d %16.3f\n", n, std::chrono::duration<double, std::milli>(returned - setAt).count());
    }
    return 0;
}
