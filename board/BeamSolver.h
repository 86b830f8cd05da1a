#pragma once

#include "board/Move.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// A short solution of an N×N board (N = 4..9; cells row by row, each the home
// index of its tile), found by a beam search over the one-cell shifts.
//
// The search keeps, shift after shift, the `width` boards that look nearest to
// solved among all the shifts of the boards kept before (each board once). How
// near a board looks is the sum, over every place on the torus, of the exact
// distance of a small block of tiles (2×2 where its table is small enough) from
// home: tiles that belong together count together, so a shift that moves a
// placed group apart scores worse than one that moves it home. This is no
// bound, and the answer is not the shortest, but the boards kept approach the
// solved one steadily and the answers are far shorter than a row-by-row
// reduction.
//
// The search stops at a solved board; or, when the clock passes `deadline` or the
// boards have stopped looking nearer for a while (the last tiles of a large
// board often need shifts that look worse before they look better), at the board
// that looked nearest, whose solution `finish` then supplies.
//
// A solution of at most `maxShifts` shifts, or nothing (also when `cancel` is
// seen set, or `finish` gives nothing).
using FinishFrom = std::function<std::optional<std::vector<Move>>(const int* cells)>;
std::optional<std::vector<Move>> SolveByBeam(int boardSize, const int* cells, int width, int maxShifts,
                                             const FinishFrom& finish, const std::atomic<bool>& cancel,
                                             std::chrono::steady_clock::time_point deadline);

// The hint's beam search at N×N, with the width and the time budget chosen for
// that size: a solution shorter than `shorterThan` shifts, or nothing (always
// outside 4×4..9×9: above it has no tables).
std::optional<std::vector<Move>> SolveShortByBeam(int boardSize, const int* cells, int shorterThan,
                                                  const FinishFrom& finish, const std::atomic<bool>& cancel);
