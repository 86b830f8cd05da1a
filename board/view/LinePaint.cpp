/*
 * Draws one board row or column shifted along itself as a closed ring, either tile by tile or by
 * copying a ready picture of the whole ring. Both ways bring the offset into 0 to length - 1, then
 * draw whatever passes the ring's end again from the band's beginning. Pieces are cut by working
 * out their rectangles, not by setting a clip, so the painter's state stays as it was.
 */
#include "board/view/LinePaint.h"

#include <QPainter>

namespace {

// Thickness of the cursor frame's outline and of its bright band.
constexpr int OutlineWidth = 1;
constexpr int BandWidth = 2;
const QColor OutlineColour(0, 0, 0);
const QColor BandColour(255, 224, 0);

// A part of an image given in logical pixels, in the image's own pixels.
QRect InImagePixels(const QImage& image, const QRect& logical)
{
    const qreal ratio = image.devicePixelRatio();
    if (ratio == 1)
        return logical;
    // Both edges are rounded, not the origin and the size, so neighbouring parts meet without a
    // gap or overlap. At ratio 1.5 logical column 0 becomes pixels 0 and 1, and column 1 becomes
    // pixel 2 alone, as its edges 1.5 and 3 round to 2 and 3.
    const QPoint topLeft(qRound(logical.left() * ratio), qRound(logical.top() * ratio));
    const QPoint end(qRound((logical.right() + 1) * ratio), qRound((logical.bottom() + 1) * ratio));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

// The remainder takes the sign of `value` in C++, so a negative one is moved up by a length: -3 in
// a length of 10 gives 7. `length` must not be 0.
int Wrapped(int value, int length)
{
    const int rest = value % length;
    return rest < 0 ? rest + length : rest;
}

void FillWithin(QPainter& painter, const QRect& rect, const QRect& clip, const QColor& colour)
{
    const QRect visible = rect.intersected(clip);
    if (!visible.isEmpty())
        painter.fillRect(visible, colour);
}

// A ring of `width` pixels framed inside `rect`.
void FillRing(QPainter& painter, const QRect& rect, int inset, int width, const QRect& clip, const QColor& colour)
{
    const QRect outer = rect.adjusted(inset, inset, -inset, -inset);
    if (outer.isEmpty())
        return;
    FillWithin(painter, QRect(outer.left(), outer.top(), outer.width(), width), clip, colour);
    FillWithin(painter, QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width), clip, colour);
    FillWithin(painter, QRect(outer.left(), outer.top(), width, outer.height()), clip, colour);
    FillWithin(painter, QRect(outer.right() - width + 1, outer.top(), width, outer.height()), clip, colour);
}

} // namespace

void PaintCursorFrame(QPainter& painter, const QRect& tile, const QRect& clip)
{
    FillRing(painter, tile, 0, OutlineWidth, clip, OutlineColour);
    FillRing(painter, tile, OutlineWidth, BandWidth, clip, BandColour);
}

void PaintWrappedLine(QPainter& painter, const WrappedLine& line, std::span<const QImage* const> tiles,
                      std::optional<int> framedTile, const QColor& gapColour)
{
    const QRect& band = line.band;
    const int length = int(tiles.size()) * line.pitch;
    const int shown = line.horizontal ? band.width() : band.height();
    // A span along the line, in band coordinates, as a rectangle of the paint area.
    auto across = [&](int start, int size) {
        return line.horizontal ? QRect(band.left() + start, band.top(), size, band.height())
                               : QRect(band.left(), band.top() + start, band.width(), size);
    };
    for (size_t j = 0; j < tiles.size(); ++j) {
        const QImage& tile = *tiles[j];
        const QSize tileSize = tile.deviceIndependentSize().toSize();
        const int size = line.horizontal ? tileSize.width() : tileSize.height();
        const int start = Wrapped(int(j) * line.pitch + line.offset, length);
        // The tile where it lies and, when it runs past the end, its part that
        // has come round to the beginning.
        for (const int at : {start, start - length}) {
            // Four 50-pixel tiles at pitch 51 make a length of 204 over a band of 203. At offset
            // 20 the last tile starts at 173: the first pass draws its first 30 pixels, the
            // second, at -31, draws 19 from its pixel 31 on.
            const int from = std::max(at, 0);
            const int to = std::min(at + size, shown);
            if (from >= to)
                continue;
            const QRect target = across(from, to - from);
            if (to - from == size) {
                painter.drawImage(target.topLeft(), tile);
            } else {
                const QRect source = line.horizontal ? QRect(from - at, 0, to - from, tileSize.height())
                                                     : QRect(0, from - at, tileSize.width(), to - from);
                painter.drawImage(target.topLeft(), tile, InImagePixels(tile, source));
            }
            // The frame gets the tile's uncut rectangle, so a tile cut by the band's end shows no
            // frame side along the cut.
            if (framedTile == int(j))
                PaintCursorFrame(painter, across(at, size), band);
        }
        // At offset 0 the last gap of that example falls at 203, just past the band, and is left
        // out.
        const int gap = Wrapped(int(j) * line.pitch + size + line.offset, length);
        if (gap < shown)
            painter.fillRect(across(gap, line.pitch - size), gapColour);
    }
}

void PaintRing(QPainter& painter, const QImage& ring, const QRect& band, bool horizontal, int offset)
{
    const QSize ringSize = ring.deviceIndependentSize().toSize();
    const int length = horizontal ? ringSize.width() : ringSize.height();
    const int shown = horizontal ? band.width() : band.height();
    const int start = Wrapped(offset, length);
    // The ring from its beginning where the offset puts it, then its end, come
    // round to the band's beginning.
    auto copy = [&](int to, int from, int size) {
        if (size <= 0)
            return;
        if (horizontal)
            painter.drawImage(QPoint(band.left() + to, band.top()), ring,
                              InImagePixels(ring, QRect(from, 0, size, ringSize.height())));
        else
            painter.drawImage(QPoint(band.left(), band.top() + to), ring,
                              InImagePixels(ring, QRect(0, from, ringSize.width(), size)));
    };
    // A ring of 204 in a band of 203 at offset 20 goes down as 183 pixels at 20, then its last 20,
    // from 184 on, at 0.
    copy(start, 0, std::min(length, shown - start));
    copy(0, length - start, std::min(start, shown));
}
