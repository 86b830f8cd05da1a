/*
 * Advances a 64-bit state on each draw and makes the output from the state before the step.
 */
#include "board/shuffle/Pcg32.h"

Pcg32::Pcg32(std::uint64_t initState, std::uint64_t stream) : increment_((stream << 1u) | 1u)
{
    Next();
    state_ += initState;
    Next();
}

std::uint32_t Pcg32::Next()
{
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // For rotation 0 the mask makes the left shift 0 instead of the undefined 32.
    return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
}

std::uint32_t Pcg32::Below(std::uint32_t bound)
{
    if (bound == 0)
        return 0;
    return UnbiasedBelow(bound, [this] { return Next(); });
}
