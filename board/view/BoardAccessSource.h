#pragma once

#include "board/game/BoardModel.h"
#include "board/game/Move.h"

#include <QRect>
#include <QString>

#include <optional>

// What a screen reader's view of the board reads from the board shown and asks
// of it, so that the reader's side need not know the widget that draws it.
class BoardAccessSource {
public:
    virtual int BoardSize() const = 0;
    virtual int TileCount() const = 0;
    // The home (0-based, row by row) of the tile now in `cell`.
    virtual int HomeOf(int cell) const = 0;
    // The rectangle of the tile in `cell`, in the widget's pixels.
    virtual QRect CellRect(int cell) const = 0;
    // The geometry the board is drawn in, for finding the tile under a point.
    virtual const BoardGeometry& Geometry() const = 0;
    virtual std::optional<int> CursorCell() const = 0;
    // The last status announced: the move count, a hint.
    virtual const QString& Status() const = 0;
    // A move of a line, as a press in the margin at its end would make it.
    virtual void RequestMove(const Move& move) = 0;

protected:
    ~BoardAccessSource() = default;
};
