#pragma once

#include <cstdint>

// PCG32 (M. E. O'Neill, "PCG: A Family of Simple Fast Space-Efficient
// Statistically Good Algorithms for Random Number Generation", 2014): a 64-bit
// linear congruential state, each 32-bit output taken from it by a xorshift and a
// rotation chosen by its top bits (XSH RR). It is written here in full rather
// than taken from the standard library because a shared shuffle must give the
// same numbers on every compiler, library and platform for ever: it uses only
// unsigned 64-bit arithmetic, which wraps the same everywhere.
//
// Constructed as pcg32_srandom_r(initState, stream) of the reference
// implementation, so seed 42 on stream 54 gives its published first outputs
// 0xa15c02b7, 0x7b47f409, 0xba1d3330, ...
class Pcg32 {
public:
    Pcg32(std::uint64_t initState, std::uint64_t stream);

    std::uint32_t Next();
    // Uniform in 0..bound-1 for bound >= 1 (UnbiasedBelow); 0 without a draw for 0.
    std::uint32_t Below(std::uint32_t bound);

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1;
};

// A uniform number in 0..bound-1 (bound >= 1) from `next`, a source of uniform
// 32-bit numbers. Plain `next() % bound` would favour the low values whenever
// bound does not divide 2^32; so the first 2^32 mod bound outputs are drawn again,
// which leaves every value the same count of outputs. Every draw takes at least
// one output, the reference implementation's pcg32_boundedrand_r.
template <typename Next>
std::uint32_t UnbiasedBelow(std::uint32_t bound, Next&& next)
{
    // 2^32 mod bound, computed in 32 bits: (2^32 - bound) mod bound.
    const std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const std::uint32_t r = next();
        if (r >= threshold)
            return r % bound;
    }
}
