#pragma once

#include "board/game/BoardModel.h"
#include "board/game/Move.h"

#include <array>
#include <atomic>
#include <vector>

enum class SolveStatus { Solved, Unsolvable, Cancelled };

struct Solution {
    SolveStatus status = SolveStatus::Solved;
    // Applied in order with ApplyMove they put every tile home.
    std::vector<Move> moves;
    // Whether no shorter list of moves solves the board.
    bool optimal = false;
};

// The number of one-cell shifts in `moves`: what the game counts as moves.
int ShiftCount(const std::vector<Move>& moves);

// Whether some sequence of shifts puts every tile of an N×N board home: the cells
// 0..N²-1 must hold a permutation of 0..N²-1, and for odd N an even one (every
// shift of an odd line is an even permutation, while for even N a single shift is
// odd and the shifts reach every permutation).
bool IsSolvable(int boardSize, const std::array<int, BoardCells>& board);

// A short list of moves that solves the N×N board (N = 1..14): optimal up to 3×3,
// and at 4×4 unless its search runs out of time (then about as short). Returns
// Unsolvable for a board no shifts can solve and Cancelled as soon as it
// sees `cancel` set. Safe to call from several threads at once.
Solution Solve(int boardSize, const std::array<int, BoardCells>& board, const std::atomic<bool>& cancel);

// Makes the tables Solve needs for N×N boards ready (built, or read from the
// cache folder), so that the hints of a game of that size need not wait for
// them; stops soon after `cancel` is set. Nothing to make outside 3..9.
void PrepareSolverTables(int boardSize, const std::atomic<bool>& cancel);
