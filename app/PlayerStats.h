#pragma once

#include "scores/GameStats.h"

// The player's statistics file, for the game window and the statistics window:
// each call reads it afresh, and a damaged file that a call moves aside is told
// to the player in one message. Errors are thrown as AppError.

StatsRecords ReadPlayerStats();
void CountStartedGame(int size);
void RecordSolvedGame(int size, const SolvedGame& game);
