#pragma once

#include "board/game/Move.h"
#include "board/solver/SearchBudget.h"

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// A short solution of an N×N board (N = 4..9; cells row by row, each the home
// index of its tile), found by a beam search over the one-cell shifts.
//
// The search keeps, shift after shift, the `width` boards that look nearest to
// solved among all the shifts of the boards kept before (each board once). How
// near a board looks is the sum, over every place on the torus, of the exact
// distance of the 2×2 block of tiles whose top-left tile belongs there from
// home: tiles that belong together count together, so a shift that moves a
// placed group apart scores worse than one that moves it home. This is no
// bound, and the answer is not the shortest, but the boards kept approach the
// solved one steadily and the answers are far shorter than a row-by-row
// reduction.
//
// The search stops at a solved board; or, when its `budget` is spent (each board
// kept counts once, as its shifts are scored) or the boards have stopped looking
// nearer for a while (the last tiles of a large board often need shifts that look
// worse before they look better), at the board that looked nearest, whose
// solution `finish` then supplies.
//
// A solution of at most `maxShifts` shifts, or nothing (also when `cancel` is
// seen set, or `finish` gives nothing). Waits for the size's tables
// (PrepareBeamTables).
using FinishFrom = std::function<std::optional<std::vector<Move>>(const int* cells)>;
std::optional<std::vector<Move>> SolveByBeam(int boardSize, const int* cells, int width, int maxShifts,
                                             const FinishFrom& finish, const std::atomic<bool>& cancel,
                                             SearchBudget& budget);

// Loads the size's tables from the cache folder or builds them there (seconds at
// 8×8 and 9×9 the first time); false when `cancel` is seen set first, or outside
// 4×4..9×9. Safe from any thread: a caller that finds them under way waits; the
// tables live until the program ends.
bool PrepareBeamTables(int boardSize, const std::atomic<bool>& cancel);

// The hint's beam search at N×N, with the width and the budget chosen for that
// size (GameSearchBudget): a solution, or nothing (always outside 4×4..9×9, and
// at 8×8 and 9×9 until PrepareBeamTables has made their tables ready).
std::optional<std::vector<Move>> SolveShortByBeam(int boardSize, const int* cells, const FinishFrom& finish,
                                                  const std::atomic<bool>& cancel);
