#pragma once

#include "board/shuffle/SeededShuffle.h"

#include <QDate>
#include <QList>
#include <QString>

// The puzzle of the day: everyone who plays a board size on one UTC date gets
// the same shuffle, worked out offline from the date and the size alone.
//
// The seed: d is the date's day number counted from 1 January 1970 (day 0), n
// the board size (below 16). PCG32 is started with the state 16·d + n on the
// stream "Daily" (the letters' bytes, 0x4461696C79); the seed is the top 35 bits
// of its first output followed by its second: first·2^3 + (second >> 29).
// Everyone's copy of the game must agree on this for ever: it never changes.
ShuffleSeed DailySeed(QDate day, int size);

// Today's date in UTC, the day a puzzle of the day belongs to.
QDate DailyPuzzleDay();

// The days in a row, up to `today`, with a solved puzzle of the day among
// `solvedDays` (any order, repeats allowed). A streak whose last day is
// yesterday still stands: today's puzzle may yet be solved.
int DailyStreak(const QList<QDate>& solvedDays, QDate today);

// A puzzle's day as the game writes it: 31.12.2026.
QString PuzzleDayText(QDate day);
