#pragma once

#include "board/game/TimedMove.h"

#include <QByteArray>
#include <QList>

#include <optional>

// The moves of one game as one compact value of the journal's game row.
//
// A version byte (1), then per move: the time since the move before it (the
// first: since the start) as an unsigned LEB128 number of milliseconds, one byte
// holding the kind (bits 0-1) and what made the move (bits 2-4), the line as
// one byte and the cells as an unsigned LEB128 number. A move of a press made a
// second after the last one takes five bytes.
QByteArray EncodeMoves(const QList<TimedMove>& moves);

// The moves `column` holds, or nothing when it is not a column EncodeMoves
// wrote: an unknown version, a cut-off move, times that go back, a kind or a
// source the game does not have, a line past the largest board or no cells.
// An empty column is no moves.
std::optional<QList<TimedMove>> DecodeMoves(const QByteArray& column);
