#pragma once

#include "scores/journal/JournalGame.h"
#include "scores/journal/TableSend.h"
#include "scores/stats/GameStats.h"

#include <QList>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

// What the statistics window asks of the game's journal; any of them may be
// missing, and the window then goes without.
struct StatsJournalAccess {
    // The games of a size, newest first (their moves not needed).
    std::function<QList<JournalGame>(int size)> gamesOf;
    // Plays game `id` back in a window of its own, above `window`.
    std::function<void(std::int64_t id, QWidget* window)> replay;
    // "Экспорт…" and "Импорт…"; an import gives the record as it is then, or
    // nothing when nothing was added.
    std::function<void()> exportGames;
    std::function<std::optional<StatsRecords>()> importGames;
    // The days in a row, up to today, with a solved puzzle of the day.
    std::function<int()> dailyStreak;
    // What became of game `id`'s send to the day's table, if it was sent.
    std::function<std::optional<TableSend>(std::int64_t id)> tableSendOf;
};
