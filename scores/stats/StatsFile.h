#pragma once

#include "scores/stats/GameStats.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The statistics file "stats.ini" in the player's data folder, a profile INI file
// read through the game's INI layer. One section per board size ("[4]"); in it
// "Started", the games started, and one key per solved game, numbered from
// "Game1" on, whose value is the moment it was solved (ISO 8601, UTC), its moves,
// its whole seconds and 1 when a hint was used, else 0:
//
//   [4]
//   Started=3
//   Game1=2026-12-15T08:01:22Z,57,83,0
//
// A file is damaged when it holds anything the game does not write: every line
// that is not blank or a comment (";") must be a section header of a board size
// (1 to 14, each once) or, inside one, "Started" (once, a count) or a game entry
// as above (moves at least 1, seconds at least 0), the games of a section
// numbered 1, 2, ... without a gap or a repeat.

// $XDG_DATA_HOME/Tandrel/stats.ini.
QString StatsFilePath();

// The record the file's contents hold, or nothing when they are damaged.
std::optional<StatsRecords> ParseStats(const QByteArray& contents);

struct StatsLoad {
    StatsRecords records;
    // Where a damaged file was moved, or empty.
    QString movedAsideTo;
};

// Reads the file at `path`; a missing file is an empty record. A damaged file is
// renamed to "<path>.bad" (".bad.2", ".bad.3", ... when that is taken), never
// deleted, and the record starts afresh. Throws AppError when the file cannot be
// read or a damaged one cannot be moved aside.
StatsLoad LoadStats(const QString& path);
