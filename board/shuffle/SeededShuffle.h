#pragma once

#include "board/game/BoardModel.h"
#include "board/shuffle/Pcg32.h"

#include <QList>

#include <cstdint>

// What makes a shuffle: 35 bits, which a shuffle code writes as seven characters.
using ShuffleSeed = std::uint64_t;
constexpr int ShuffleSeedBits = 35;
constexpr ShuffleSeed ShuffleSeedMask = (ShuffleSeed(1) << ShuffleSeedBits) - 1;

// The shuffle's numbers for one seed: PCG32 started with the seed as its state on
// the game's own stream, every bounded draw unbiased. Reseed starts it over, so
// each shuffle made with the source is the seed's shuffle. A shared code promises
// its board for ever: neither the stream nor the way a draw is made may change.
class ShuffleRandom final : public RandomSource {
public:
    explicit ShuffleRandom(ShuffleSeed seed);
    void Reseed() override;
    // Uniform in 0..bound-1; 0 without a draw for a bound below 1.
    int Below(int bound) override;

private:
    ShuffleSeed seed_;
    Pcg32 generator_;
};

// The board the shuffle of `seed` makes of a solved board of `size` (a size
// the game builds): entry c the home index of the tile in cell c.
QList<int> SeededStartBoard(int size, ShuffleSeed seed);

// A seed no one has chosen, from the system's random device, for an ordinary
// "Старт".
ShuffleSeed FreshShuffleSeed();
