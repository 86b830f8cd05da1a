#pragma once

#include "board/game/Move.h"
#include "board/solver/FourByFourTables.h"
#include "board/solver/SearchBudget.h"

#include <atomic>
#include <vector>

enum class OptimalOutcome { Found, Cancelled, OutOfTime };

struct OptimalResult {
    OptimalOutcome outcome = OptimalOutcome::Found;
    // The fewest moves that solve the board when outcome is Found; out of time,
    // the known solution the search was given, if any.
    std::vector<Move> moves;
};

// The shortest solution of a 4×4 board (cells row by row, each the home index of
// its tile; any permutation is solvable at 4×4): iterative deepening A* over the
// one-cell shifts, bounded below by the 2×3 blocks' table, finishing through the
// table of boards near solved. Sequences that only reorder commuting shifts, or
// reach a line's turn the long way, are never tried. Stops as soon as it sees
// `cancel` set or its `budget` spent (each board it visits counts once).
//
// Given a `known` solution, the search looks only for shorter ones, and when
// there is none the known one is the answer: it is spared its deepest round,
// the longest of all.
OptimalResult SolveFourByFourOptimally(const int* cells, const FourByFourTables& tables,
                                       const std::atomic<bool>& cancel, SearchBudget& budget,
                                       const std::vector<Move>* known = nullptr);

// The hint's search at 4×4: waits for the shared tables (built when the game
// started, so seldom long), then searches for the shortest solution within
// `budget` (the beam's boards count in it too), given the beam search's answer
// (BeamSolver: found in milliseconds, and most often already the shortest) as
// the known one.
OptimalResult SolveFourByFour(const int* cells, const std::atomic<bool>& cancel, SearchBudget& budget);
// The same within the hint's own budget (GameSearchBudget).
OptimalResult SolveFourByFour(const int* cells, const std::atomic<bool>& cancel);
