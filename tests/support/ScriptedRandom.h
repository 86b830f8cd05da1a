#pragma once

#include "board/game/BoardModel.h"

#include <QList>
#include <QStringList>

#include <random>

// Replays a fixed list of numbers, the same at every start, and records what
// it was asked for.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(QList<int> values);

    void Reseed() override;
    // The next number of the list (0 once it is empty) below `bound`.
    int Below(int bound) override;

    int draws = 0;
    int reseeds = 0;
    // Every call in order: "reseed", or "below N" with the bound asked for.
    QStringList calls;

private:
    QList<int> values_;
};

// Draws from a fixed seed, starting again from it at every reseed: a real
// shuffle at every size, the same every time.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(unsigned seed) : seed_(seed) {}

    void Reseed() override;
    int Below(int bound) override;

private:
    unsigned seed_;
    std::mt19937 engine_;
};

// An N×N board shuffled by the game's own shuffle from a fixed seed, so that
// every run of a test sees the same board.
BoardState GameShuffle(int n, unsigned seed);
