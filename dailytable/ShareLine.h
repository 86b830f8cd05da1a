#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

// A solved puzzle of the day as the player shares it.
struct SharedSolve {
    QDate day;
    int size = 0;
    int moves = 0;
    std::int64_t timeMs = 0;
    // The fewest moves of the shuffle, when the solver has found them.
    std::optional<int> fewestMoves;
    // The place on the day's table and the solvers there, once the table has
    // answered.
    std::optional<std::int64_t> place;
    std::optional<std::int64_t> solvers;
};

// One line to paste anywhere, in the player's language:
// "Пельмора · Задача дня 17.12.2026 · 4×4 · 23 хода · 1:42 · можно было за 14 ·
// место 5 из 230", each of the last two parts only when known.
QString ShareLine(const SharedSolve& solve);
