#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <optional>
#include <span>

class QPainter;

// One row or column drawn away from its cells, as a ring: its tiles and the
// 1-pixel gaps after them, moved `offset` pixels along it (right or down when
// positive); what leaves one end of `band` enters at the other.
struct WrappedLine {
    // The line's cells and the gaps between them; the gap after the last tile
    // lies outside, on the margin band.
    QRect band;
    bool horizontal = true;
    int pitch = 1;
    int offset = 0;
};

// Draws the line's tiles (in their order along it) and its gaps, only within
// `band`; the tile at `framedTile`, if any, gets the keyboard cursor's frame.
void PaintWrappedLine(QPainter& painter, const WrappedLine& line, std::span<const QImage* const> tiles,
                      std::optional<int> framedTile, const QColor& gapColour);

// Draws `ring`, a line's tiles and gaps painted by PaintWrappedLine at offset 0
// over its whole length, into `band` moved `offset` pixels along it.
void PaintRing(QPainter& painter, const QImage& ring, const QRect& band, bool horizontal, int offset);

// The keyboard cursor's frame: a dark outline with a bright band inside it, all
// within the tile's own rectangle, drawn only where it meets `clip`.
void PaintCursorFrame(QPainter& painter, const QRect& tile, const QRect& clip);
