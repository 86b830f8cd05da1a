#pragma once

#include "board/game/BoardModel.h"

#include <random>

// An N×N board shuffled by the game's own shuffle from a fixed seed, so that
// every run of a test sees the same board.
inline BoardState GameShuffle(int n, unsigned seed)
{
    class Seeded final : public RandomSource {
    public:
        explicit Seeded(unsigned s) : seed_(s) {}
        void Reseed() override { engine_.seed(seed_); }
        int Below(int bound) override { return int(engine_() % unsigned(bound)); }

    private:
        unsigned seed_;
        std::mt19937 engine_;
    } random(seed);
    BoardState state;
    state.Reset(n);
    Putanica(n, random, [&](int kind, int col, int row) { state.Shift(kind, col, row); });
    return state;
}
