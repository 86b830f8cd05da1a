#pragma once

#include "board/FourByFourTables.h"
#include "board/Move.h"

#include <atomic>
#include <chrono>
#include <vector>

enum class OptimalOutcome { Found, Cancelled, OutOfTime };

struct OptimalResult {
    OptimalOutcome outcome = OptimalOutcome::Found;
    // One-cell moves; the fewest that solve the board when outcome is Found.
    std::vector<Move> moves;
};

// The shortest solution of a 4×4 board (cells row by row, each the home index of
// its tile; any permutation is solvable at 4×4): iterative deepening A* over the
// one-cell shifts, bounded below by the 2×3 blocks' table, finishing through the
// table of boards near solved. Sequences that only reorder commuting shifts, or
// reach a line's turn the long way, are never tried. Stops as soon as it sees
// `cancel` set or the clock pass `deadline`.
OptimalResult SolveFourByFourOptimally(const int* cells, const FourByFourTables& tables,
                                       const std::atomic<bool>& cancel,
                                       std::chrono::steady_clock::time_point deadline);

// The hint's search at 4×4: waits for the shared tables (built when the game
// started, so seldom long), then searches for the shortest solution for at most
// `budget`.
OptimalResult SolveFourByFour(const int* cells, const std::atomic<bool>& cancel,
                              std::chrono::milliseconds budget = std::chrono::milliseconds(3000));
