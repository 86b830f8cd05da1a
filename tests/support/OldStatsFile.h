#pragma once

#include "scores/stats/GameStats.h"

#include <QString>

// The statistics file as the game kept it before the journal (scores/StatsFile.h),
// written here so that tests have such files for the game to read and move in.

// Add one game started, or one solved (which also counts as started, should the
// file have lost its start), to the file at `path`, replacing it atomically.
// They read the file first, as LoadStats does, and return where a damaged file
// was moved, or an empty string. Throw AppError when the write is refused.
QString AddStartedGame(const QString& path, int size);
QString AddSolvedGame(const QString& path, int size, const SolvedGame& game);
