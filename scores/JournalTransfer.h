#pragma once

#include "scores/JournalGame.h"

#include <QByteArray>
#include <QList>
#include <QString>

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
// player's language, naming the first game that is wrong and why.
struct ImportReading {
    QList<JournalGame> games;
    QString error;
};

// The games of a JSON file that JournalToJson wrote, each checked as a game
// the game could have played (CheckRecordedGame): all of them, or none.
ImportReading ReadJournalJson(const QByteArray& contents);
