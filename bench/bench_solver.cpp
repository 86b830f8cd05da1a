// The solver on boards shuffled by the game's own shuffle: for each N = 1..14
// (the menu's 3..9 and the sizes only a stored level builds), 200 boards (seeds
// 1..200), median and 95th percentile of the solve time and of the solution's
// length in one-cell shifts, the length also against the shuffle's own 10×N
// shifts.
#include "bench/SeededShuffle.h"
#include "board/BoardModel.h"
#include "board/Move.h"
#include "board/Solver.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

constexpr int BoardsPerSize = 200;

int main()
{
    const std::atomic<bool> cancel{false};
    using Clock = std::chrono::steady_clock;
    {
        BoardState solved;
        solved.Reset(3);
        const auto start = Clock::now();
        Solve(3, solved.Board, cancel);
        std::printf("3x3 distance table, built once: %.1f ms\n",
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf("%3s %10s %10s %8s %8s %8s %8s %8s %6s\n", "N", "med ms", "p95 ms", "max ms",
                "med len", "p95 len", "max len", "med/10N", "fails");
    for (int n = MinBoardSize; n <= MaxBoardSize; ++n) {
        std::vector<double> times;
        std::vector<int> lengths;
        int failures = 0;
        for (int seed = 1; seed <= BoardsPerSize; ++seed) {
            BoardState state;
            state.Reset(n);
            SeededRandom random(unsigned(seed * 1000 + n));
            Putanica(n, random, [&](int kind, int col, int row) { state.Shift(kind, col, row); });
            const auto start = Clock::now();
            const Solution solution = Solve(n, state.Board, cancel);
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            for (const Move& move : solution.moves)
                ApplyMove(state, move);
            if (solution.status != SolveStatus::Solved || !state.IsSolved())
                ++failures;
            lengths.push_back(ShiftCount(solution.moves));
        }
        const int median = Percentile(lengths, 0.5);
        std::printf("%3d %10.3f %10.3f %8.3f %8d %8d %8d %8.2f %6d\n", n, Percentile(times, 0.5),
                    Percentile(times, 0.95), Percentile(times, 1.0), median,
                    Percentile(lengths, 0.95), Percentile(lengths, 1.0), median / (10.0 * n), failures);
    }
    return 0;
}
