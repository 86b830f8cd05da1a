/*
 * Turns pointer positions into the shift of one line, and a shift back into pixels. TileAt finds
 * the pressed tile, LineDrag picks an axis and measures how far the pointer has gone along it, and
 * SnapCells, given that axis's pitch, yields the cells from which MoveOfCells makes a Move.
 */
#include "board/game/LineDrag.h"

#include <cstdlib>

LineAxis AxisOf(ShiftKind kind)
{
    return kind == RowLeft || kind == RowRight ? LineAxis::Row : LineAxis::Column;
}

int CellPitch(const BoardGeometry& g, LineAxis axis)
{
    return (axis == LineAxis::Row ? g.TileWidth : g.TileHeight) + g.Gap;
}

int SnapCells(int offset, int pitch)
{
    // At pitch 50 an offset of 24 gives 49 / 50 = 0 and 25 gives 50 / 50 = 1; the pitch must not
    // be 0.
    const int cells = (std::abs(offset) + pitch / 2) / pitch;
    return offset < 0 ? -cells : cells;
}

std::optional<Move> MoveOfCells(LineAxis axis, int line, int cells)
{
    if (cells == 0)
        return std::nullopt;
    const bool forward = cells > 0;
    const ShiftKind kind = axis == LineAxis::Row ? (forward ? RowRight : RowLeft) : (forward ? ColumnDown : ColumnUp);
    return Move{kind, line, std::abs(cells)};
}

int OffsetBeforeMove(const Move& move, const BoardGeometry& g)
{
    const int distance = move.cells * CellPitch(g, AxisOf(move.kind));
    return move.kind == RowRight || move.kind == ColumnDown ? -distance : distance;
}

std::optional<TileHit> TileAt(const BoardGeometry& g, int boardSize, int x, int y)
{
    // The last gap of each line belongs to the margin bands.
    if (x < g.Margin || y < g.Margin || x >= g.Ex - g.Gap || y >= g.Ey - g.Gap)
        return std::nullopt;
    const int col = (x - g.Margin) / (g.TileWidth + g.Gap);
    const int row = (y - g.Margin) / (g.TileHeight + g.Gap);
    if (col >= boardSize || row >= boardSize)
        return std::nullopt;
    return TileHit{col, row};
}

LineDrag::LineDrag(TileHit pressed, int pressX, int pressY) : pressed_(pressed), pressX_(pressX), pressY_(pressY) {}

void LineDrag::PointerAt(int x, int y)
{
    const int dx = x - pressX_;
    const int dy = y - pressY_;
    if (!axis_) {
        if (std::abs(dx) < LockDistance && std::abs(dy) < LockDistance)
            return;
        // Chosen once and kept, so later drift across the line cannot switch the drag to another
        // one.
        axis_ = std::abs(dx) >= std::abs(dy) ? LineAxis::Row : LineAxis::Column;
    }
    offset_ = *axis_ == LineAxis::Row ? dx : dy;
}

// Reads the axis unchecked, so this too needs Locked() to be true.
int LineDrag::Line() const
{
    return *axis_ == LineAxis::Row ? pressed_.row : pressed_.col;
}
