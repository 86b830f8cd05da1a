#include "board/game/ScaledGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Against a scale that a division left a hair below a whole number of pixels.
constexpr double Slack = 1e-9;

int Scaled(int pixels, double scale)
{
    return int(std::floor(pixels * scale + Slack));
}

// The board with every part scaled down to whole pixels, so that it never
// exceeds `scale` times the first window's board.
BoardGeometry Grown(const BoardGeometry& design, int pictureWidth, int pictureHeight, int n, double scale)
{
    BoardGeometry g = design;
    g.Margin = Scaled(Margin, scale);
    g.Gap = std::max(1, Scaled(1, scale));
    g.TileWidth = Scaled(design.TileWidth, scale);
    g.TileHeight = Scaled(design.TileHeight, scale);
    // The picture's pixels that no tile shows widen the right and bottom bands.
    const int leftOverWidth = Scaled(pictureWidth - n * design.TileWidth, scale);
    const int leftOverHeight = Scaled(pictureHeight - n * design.TileHeight, scale);
    g.Ex = g.Margin + n * (g.TileWidth + g.Gap);
    g.Ey = g.Margin + n * (g.TileHeight + g.Gap);
    g.PaintWidth = g.Ex + g.Margin + leftOverWidth;
    g.PaintHeight = g.Ey + g.Margin + leftOverHeight;
    return g;
}

// A client area smaller than the first window's board: the margin and the gaps
// keep their width and the tiles take what is left.
BoardGeometry Shrunk(const BoardGeometry& design, int pictureWidth, int pictureHeight, int n, const QSize& client)
{
    const int leftOverWidth = pictureWidth - n * design.TileWidth;
    const int leftOverHeight = pictureHeight - n * design.TileHeight;
    const double across
        = design.TileWidth > 0 ? double(client.width() - 2 * Margin - n - leftOverWidth) / (n * design.TileWidth) : 1;
    const double down = design.TileHeight > 0
        ? double(client.height() - 2 * Margin - n - leftOverHeight) / (n * design.TileHeight)
        : 1;
    const double scale = std::clamp(std::min(across, down), 0.0, 1.0);
    BoardGeometry g = design;
    g.TileWidth = std::max(std::min(design.TileWidth, 1), Scaled(design.TileWidth, scale));
    g.TileHeight = std::max(std::min(design.TileHeight, 1), Scaled(design.TileHeight, scale));
    g.Ex = Margin + n * (g.TileWidth + 1);
    g.Ey = Margin + n * (g.TileHeight + 1);
    g.PaintWidth = g.Ex + Margin + Scaled(leftOverWidth, scale);
    g.PaintHeight = g.Ey + Margin + Scaled(leftOverHeight, scale);
    g.Left = std::max(0, (client.width() - g.PaintWidth) / 2);
    g.Top = std::max(0, (client.height() - g.PaintHeight) / 2);
    return g;
}

} // namespace

BoardGeometry FitGeometry(int pictureWidth, int pictureHeight, int boardSize, const QSize& client)
{
    const int n = boardSize;
    const BoardGeometry design = ComputeGeometry(pictureWidth, pictureHeight, n);
    const int right = design.ClientWidth - design.Left - design.PaintWidth;
    const int below = design.ClientHeight - design.Top - design.PaintHeight;
    const int roomAcross = client.width() - design.Left - right;
    const int roomDown = client.height() - design.Top - below;
    const double scale = std::min(double(roomAcross) / design.PaintWidth, double(roomDown) / design.PaintHeight);
    if (scale >= 1) {
        BoardGeometry g = Grown(design, pictureWidth, pictureHeight, n, scale);
        g.Left = design.Left + (roomAcross - g.PaintWidth) / 2;
        g.Top = design.Top + (roomDown - g.PaintHeight) / 2;
        return g;
    }
    // The first window's board fits from its usual corner, the green right of
    // and below it being all that is short.
    if (client.width() >= design.Left + design.PaintWidth && client.height() >= design.Top + design.PaintHeight)
        return design;
    return Shrunk(design, pictureWidth, pictureHeight, n, client);
}

int ScalePercent(const BoardGeometry& design, const QSize& client)
{
    const double across = double(client.width()) / design.ClientWidth;
    const double down = double(client.height()) / design.ClientHeight;
    return std::max(100, int(std::lround(100 * std::min(across, down))));
}

QSize ClientAtPercent(const BoardGeometry& design, int percent)
{
    return QSize(int(std::lround(design.ClientWidth * percent / 100.0)),
                 int(std::lround(design.ClientHeight * percent / 100.0)));
}
