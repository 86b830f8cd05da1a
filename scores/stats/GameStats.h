#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPointF>

#include <cstdint>
#include <map>
#include <optional>

// The player's record of games, per board size, and what the statistics window
// makes of it. Pure: no files, no widgets.

// One solved game.
struct SolvedGame {
    QDateTime solvedAt; // in UTC, to the second
    int moves = 0;
    std::int64_t seconds = 0;
    // A hint helped: the game counts as played and solved, but its moves and
    // time say nothing about the player's own skill.
    bool hint = false;
    // Its moves prove it: false for a game whose start board is unknown (moved
    // in from the old statistics file, or imported so), which is history only,
    // counted as solved but never a best nor in an average.
    bool proved = true;

    friend bool operator==(const SolvedGame&, const SolvedGame&) = default;
};

// Everything kept about one board size.
struct SizeRecord {
    int started = 0;
    QList<SolvedGame> games; // in the order they were solved

    friend bool operator==(const SizeRecord&, const SizeRecord&) = default;
};

// The record of every board size played, by size.
using StatsRecords = std::map<int, SizeRecord>;

// The average of `count` games in a row as speed solvers count it: the mean of
// the `count` values after dropping the best and the worst one. The current
// one is of the last `count` games, the best the lowest of any `count` in a
// row; nothing with fewer games.
struct RollingAverage {
    std::optional<double> current;
    std::optional<double> best;

    friend bool operator==(const RollingAverage&, const RollingAverage&) = default;
};

// Over `values` oldest first; `count` at least 3.
RollingAverage AverageOfLast(const QList<double>& values, int count);

// One row of the statistics window. The best and average figures leave out
// games played with a hint and games not proved; nothing when no game counts.
struct SizeSummary {
    int size = 0;
    int started = 0;
    int solved = 0;
    int solvedWithHint = 0;
    std::optional<int> bestMoves;
    std::optional<double> averageMoves;
    std::optional<std::int64_t> bestSeconds;
    std::optional<double> averageSeconds;
    // Of the games without a hint, in the order they were solved.
    RollingAverage movesOf5;
    RollingAverage movesOf12;
    RollingAverage secondsOf5;
    RollingAverage secondsOf12;
};

SizeSummary Summarize(int size, const SizeRecord& record);

// The sizes the window lists: those of the menu, 3 to 9, and any other size the
// record holds (a level set in the settings store), smallest first.
QList<int> ListedSizes(const StatsRecords& records);

enum class ChartQuantity { Moves, Seconds };

// The points of one size's series in a chart over time: x the moment a game was
// solved (milliseconds since the epoch), y its moves or seconds; oldest first,
// games played with a hint or not proved left out like in the best and
// average figures.
QList<QPointF> ChartPoints(const SizeRecord& record, ChartQuantity quantity);

// At most about `most` of `points` (oldest first), for a chart a few hundred
// pixels wide: `points` themselves when there are no more; else, in each of
// most / 2 equal spans of the points, its lowest and its highest, in order, so
// that no best or worst game drops out of the picture.
QList<QPointF> ThinnedPoints(const QList<QPointF>& points, int most);

// A puzzle of the day solved: the day it is the puzzle of, and when it was
// solved (milliseconds since the epoch, UTC).
struct SolvedPuzzle {
    QDate day;
    std::int64_t solvedAtMs = 0;
};

// The days that count for the puzzle-of-the-day streak, oldest first, each
// once: a day counts only when its puzzle was solved on that UTC day, so a
// puzzle played again later fills in nothing.
QList<QDate> StreakDays(const QList<SolvedPuzzle>& solved);
