#pragma once

#include "board/game/KeyboardCursor.h"
#include "board/game/Move.h"

#include <Qt>

#include <optional>

// What a key of the game asks for: the cursor one step (dx, dy), or its own row
// or column pushed one cell the way of `push`.
struct KeyAction {
    int dx = 0;
    int dy = 0;
    std::optional<ShiftKind> push;

    friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

// Arrows move the cursor; Shift+arrows and W/A/S/D push the cursor's row
// (left, right) or column (up, down). The keypad's arrows count as arrows; any
// other modifier, or another key, asks for nothing.
std::optional<KeyAction> ActionForKey(int key, Qt::KeyboardModifiers modifiers);

// The one-cell move that pushing the cursor's line the way of `push` makes.
Move PushMove(const KeyboardCursor& cursor, ShiftKind push);
