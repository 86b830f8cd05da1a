#pragma once

#include "board/game/TimedMove.h"

#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// The sizes the day's table keeps: those the game's menu builds.
constexpr int SmallestTableSize = 3;
constexpr int LargestTableSize = 9;

// A day as the table's addresses write it: strictly YYYY-MM-DD, a real date.
std::optional<QDate> ReadTableDay(QByteArrayView text);

// What the replay proves of a solve: the moves as the game counts them and
// the time on the game's clock, which starts with the first move.
struct VerifiedSolve {
    std::int64_t moves = 0;
    std::int64_t timeMs = 0;
};

// The proof, or why the solve is refused, in the player's language.
struct SolveVerdict {
    std::optional<VerifiedSolve> solve;
    QString error;
};

// Whether `moves` solve the puzzle of `day` at `size`, sent on `today` (UTC):
// the day's table takes a solve on its day and the day after (one solved
// offline is sent later), at a size of the menu. The moves are played from the
// day's shuffle (ProvePlay) and must solve the board with the last of them and
// at no earlier one. Pure and bounded: O(moves × size²).
SolveVerdict VerifyDailySolve(QDate day, int size, const QList<TimedMove>& moves, QDate today);

// When move times look made by a machine rather than a hand. A result that
// breaks either is kept, with the reason, off the public table.
struct PlausibilitySettings {
    // Any two moves closer than this.
    std::int64_t minGapMs = 40;
    // The mean time between moves shorter than this.
    std::int64_t minMeanMs = 120;
};

// Why the times of `moves` (never going back) are implausible, for the
// table's keeper, or nothing. A game of one move has no gaps: plausible.
std::optional<QString> ImplausibleTimes(const QList<TimedMove>& moves, const PlausibilitySettings& settings);
