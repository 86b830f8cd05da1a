#pragma once

#include <QHash>
#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;

// A tile's home number in its top-left corner: dark digits with a light outline,
// readable on any picture, sized with the tile and clear of the keyboard cursor's
// frame. Each number is drawn once into a small image for the tile size and
// device pixel ratio in use, so a full board or a sliding line only copies.
class TileNumberPaint {
public:
    void Paint(QPainter& painter, const QRect& tile, int number) const;

private:
    const QImage& Stamp(int number, QSize tile, qreal ratio) const;

    mutable QSize tileSize_;
    mutable qreal ratio_ = 0;
    mutable QHash<int, QImage> stamps_;
};
