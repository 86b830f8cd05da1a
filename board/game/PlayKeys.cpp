/*
 * Maps key presses to game actions in two steps: ActionForKey decides between a cursor step and a
 * push, and PushMove turns a push into a Move on the cursor's line.
 */
#include "board/game/PlayKeys.h"

namespace {

struct Direction {
    int dx;
    int dy;
    ShiftKind push;
};

std::optional<Direction> ArrowDirection(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return Direction{-1, 0, RowLeft};
    case Qt::Key_Right:
        return Direction{1, 0, RowRight};
    case Qt::Key_Up:
        return Direction{0, -1, ColumnUp};
    case Qt::Key_Down:
        return Direction{0, 1, ColumnDown};
    default:
        return std::nullopt;
    }
}

std::optional<ShiftKind> LetterPush(int key)
{
    switch (key) {
    case Qt::Key_W:
        return ColumnUp;
    case Qt::Key_A:
        return RowLeft;
    case Qt::Key_S:
        return ColumnDown;
    case Qt::Key_D:
        return RowRight;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<KeyAction> ActionForKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Qt marks keypad keys with a modifier of their own, which must not count as held. The
    // comparison is with whole values, so Shift together with Ctrl is refused.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (held != Qt::NoModifier && held != Qt::ShiftModifier)
        return std::nullopt;
    if (const std::optional<Direction> arrow = ArrowDirection(key)) {
        // Shift+Left gives {0, 0, RowLeft}, plain Left {-1, 0, no push}.
        if (held == Qt::ShiftModifier)
            return KeyAction{0, 0, arrow->push};
        return KeyAction{arrow->dx, arrow->dy, std::nullopt};
    }
    // A letter with Shift is the same letter with Caps Lock on: both push.
    if (const std::optional<ShiftKind> push = LetterPush(key); push && !(modifiers & Qt::KeypadModifier))
        return KeyAction{0, 0, *push};
    return std::nullopt;
}

Move PushMove(const KeyboardCursor& cursor, ShiftKind push)
{
    const bool column = push == ColumnUp || push == ColumnDown;
    // A column push takes the cursor's column as its line, a row push its row.
    return Move{push, column ? cursor.col : cursor.row, 1};
}
