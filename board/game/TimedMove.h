#pragma once

#include "board/game/Move.h"

#include <cstdint>

// What made a move: the game's journal keeps it with every move.
enum class MoveSource : std::uint8_t { Press = 0, Key = 1, Drag = 2, Undo = 3, Redo = 4 };
constexpr int MoveSourceCount = 5;

// One move of a game as it was played: when (milliseconds since the game
// started), what, and what made it.
struct TimedMove {
    std::int64_t atMs = 0;
    Move move;
    MoveSource source = MoveSource::Press;

    friend bool operator==(const TimedMove&, const TimedMove&) = default;
};
