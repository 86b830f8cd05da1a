#pragma once

#include "board/game/BoardModel.h"
#include "board/game/Move.h"

#include <optional>

// Whether a moving line is a row (moves left and right) or a column (up and down).
enum class LineAxis { Row, Column };

LineAxis AxisOf(ShiftKind kind);

// How far one cell is along a line: the tile and the gap after it.
int CellPitch(const BoardGeometry& g, LineAxis axis);

// The whole number of cells nearest to a line moved `offset` pixels (positive:
// right or down); a half cell rounds away from zero. Not reduced modulo the
// board: a line dragged once round and on comes to more than N cells.
int SnapCells(int offset, int pitch);

// The move that shifts line `line` by `cells` cells (negative: left or up), or
// nothing for no cells.
std::optional<Move> MoveOfCells(LineAxis axis, int line, int cells);

// The pixel offset by which a line is drawn before a move of it has been caught
// up: the line as it looked before, now that its tiles already lie `move` further.
int OffsetBeforeMove(const Move& move, const BoardGeometry& g);

// The tile (its column and row) under (x, y) of the paint area, the gap after it
// counted with it; nothing in the margins.
struct TileHit {
    int col;
    int row;
};
std::optional<TileHit> TileAt(const BoardGeometry& g, int boardSize, int x, int y);

// A drag of a line from a press on a tile: once the pointer is `LockDistance`
// pixels away along either axis, the line of the press along the mostly moved
// axis (a tie is a row) follows the pointer.
class LineDrag {
public:
    static constexpr int LockDistance = 4;

    LineDrag(TileHit pressed, int pressX, int pressY);

    // The pointer is now at (x, y).
    void PointerAt(int x, int y);

    bool Locked() const { return axis_.has_value(); }
    // Only while locked.
    LineAxis Axis() const { return *axis_; }
    int Line() const;
    // How far the line follows the pointer, along its axis.
    int Offset() const { return offset_; }

private:
    TileHit pressed_;
    int pressX_;
    int pressY_;
    std::optional<LineAxis> axis_;
    int offset_ = 0;
};
