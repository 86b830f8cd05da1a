#pragma once

#include "board/game/BoardModel.h"

#include <algorithm>
#include <random>
#include <vector>

// The shuffle's numbers from a fixed seed, so every run sees the same boards.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(unsigned seed) : seed_(seed) {}
    void Reseed() override { engine_.seed(seed_); }
    int Below(int bound) override { return std::uniform_int_distribution<int>(0, bound - 1)(engine_); }

private:
    unsigned seed_;
    std::mt19937 engine_;
};

// The value below which `fraction` of `values` lie (the largest for 1.0).
template <typename T>
T Percentile(std::vector<T> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(fraction * double(values.size())));
    return values[at];
}
