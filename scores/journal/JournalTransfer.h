#pragma once

#include "scores/journal/JournalGame.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// The journal's games in a file of their own, to keep or to move to another
// computer, and back.
//
// JSON: {"format": "pelmora-journal", "version": 2, "games": [...]}, one object
// per game with every field the journal keeps (times in milliseconds since the
// epoch, UTC; the start board as an array, null for a game moved in from the
// old statistics file; the moves as an array of {"atMs", "kind", "line",
// "cells", "source"}; the shuffle's seed and the puzzle day as an ISO date, each
// null when the game has none; a file of version 1 has neither). CSV: a header line, then one line per game, the start
// board and the moves each one text field. Both UTF-8.

enum class ExportFormat { Json, Csv };

QByteArray JournalToJson(const QList<JournalGame>& games);
QByteArray JournalToCsv(const QList<JournalGame>& games);

// Writes `games` to `path` in `format`, replacing any file there atomically.
// False when the system refuses the write; a file there is then untouched.
bool ExportJournal(const QString& path, const QList<JournalGame>& games, ExportFormat format);

// A file read for import: every game, or the reason nothing is taken, in the
// player's language, naming the first game that is wrong and why; or neither
// when the reading was stopped.
struct ImportReading {
    QList<JournalGame> games;
    QString error;
    bool stopped = false;
};

// The largest file an import reads: a journal of thousands of long games, read
// whole into memory several times over while it is checked.
constexpr qint64 MostImportBytes = qint64(64) << 20;

// Told after each game read, with how many there are in all; false stops the
// reading.
using ImportProgress = std::function<bool(qsizetype done, qsizetype total)>;

// The games of a JSON file that JournalToJson wrote, each checked as a game
// the game could have played (CheckRecordedGame), begun no later than the day
// after `nowMs` (UTC) with an end no later either: all of them, or none.
ImportReading ReadJournalJson(const QByteArray& contents, std::int64_t nowMs, const ImportProgress& progress = {});

// The same, of the regular file at `path` of at most MostImportBytes.
ImportReading ReadJournalFile(const QString& path, std::int64_t nowMs, const ImportProgress& progress = {});

// The moves of a game as JournalToJson writes them (the array of its "moves"):
// each made at 0..MostGameMs and no earlier than the one before it, of a known
// kind and source, on a line 0..MaxBoardSize, of 0..INT32_MAX cells; nothing
// when one is not. Whether they fit a board is the replay's to prove
// (ProvePlay).
std::optional<QList<TimedMove>> ReadJournalMoves(const QJsonArray& moves);
