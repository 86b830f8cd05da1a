#include "controls/GradPaint.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

constexpr int LinearSteps = 255;
constexpr int EllipseSteps = 50;

void AddRectangle(std::vector<GradientBand> &bands, int left, int top, int right, int bottom, TColor color)
{
    if (left < right && top < bottom)
        bands.push_back({BandShape::Rectangle, left, top, right, bottom, color});
}

void AddLinearBands(std::vector<GradientBand> &bands, bool alongWidth, int W, int H, const GradientRamp &ramp)
{
    const int length = alongWidth ? W : H;
    for (int i = 0; i <= LinearSteps; ++i) {
        const int from = ScaleInt(i, length, LinearSteps + 1);
        const int to = ScaleInt(i + 1, length, LinearSteps + 1);
        const TColor color = StepColor(ramp, i, LinearSteps);
        if (alongWidth)
            AddRectangle(bands, from, 0, to, H, color);
        else
            AddRectangle(bands, 0, from, W, to, color);
    }
}

void AddEllipseBands(std::vector<GradientBand> &bands, int W, int H, const GradientRamp &ramp)
{
    const int x0 = -(W / 3), x1 = W + W / 3;
    const int y0 = -(H / 3), y1 = H + H / 3;
    const int spanX = x1 - x0, spanY = y1 - y0;
    for (int i = 0; i <= EllipseSteps; ++i) {
        const int dx = spanX * i / 100, dy = spanY * i / 100;
        const int left = x0 + dx, top = y0 + dy, right = x1 - dx, bottom = y1 - dy;
        if (left < right && top < bottom)
            bands.push_back({BandShape::Ellipse, left, top, right, bottom, StepColor(ramp, i, EllipseSteps)});
    }
}

void AddNestedRectangles(std::vector<GradientBand> &bands, int W, int H, const GradientRamp &ramp)
{
    double left = 0, top = 0, right = W + 2, bottom = H + 2;
    const double stepX = W / 2.0 / LinearSteps, stepY = H / 2.0 / LinearSteps;
    for (int i = 0; i <= LinearSteps; ++i) {
        left += stepX;
        right -= stepX;
        top += stepY;
        bottom -= stepY;
        AddRectangle(bands, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                     static_cast<int>(bottom), StepColor(ramp, i, LinearSteps));
    }
}

// Both halves meet in the middle; a line painted twice keeps the later step.
void AddCentreBands(std::vector<GradientBand> &bands, bool alongWidth, int W, int H, const GradientRamp &ramp)
{
    const int length = alongWidth ? W : H;
    const int half = length / 2;
    for (int i = 0; i <= half; ++i) {
        const TColor color = StepColor(ramp, i, half);
        for (const int line : {i, length - 1 - i}) {
            if (alongWidth)
                AddRectangle(bands, line, 0, line + 1, H, color);
            else
                AddRectangle(bands, 0, line, W, line + 1, color);
        }
    }
}

void FillRect(QImage &image, int left, int top, int right, int bottom, QRgb rgb)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image.width());
    bottom = std::min(bottom, image.height());
    if (left >= right)
        return;
    for (int y = top; y < bottom; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::fill(line + left, line + right, rgb);
    }
}

} // namespace

int ScaleInt(int a, int b, int c)
{
    return static_cast<int>(static_cast<std::int64_t>(a) * b / c);
}

GradientRamp MakeRamp(TColor beginColor, TColor endColor)
{
    GradientRamp ramp;
    ramp.R0 = RedOf(beginColor);
    ramp.G0 = GreenOf(beginColor);
    ramp.B0 = BlueOf(beginColor);
    ramp.DR = RedOf(endColor) - ramp.R0;
    ramp.DG = GreenOf(endColor) - ramp.G0;
    ramp.DB = BlueOf(endColor) - ramp.B0;
    return ramp;
}

TColor StepColor(const GradientRamp &ramp, int i, int n)
{
    return RgbColor(ramp.R0 + ScaleInt(i, ramp.DR, n), ramp.G0 + ScaleInt(i, ramp.DG, n),
                    ramp.B0 + ScaleInt(i, ramp.DB, n));
}

std::vector<GradientBand> GradientBands(TGradientStyle style, int W, int H, TColor beginColor, TColor endColor)
{
    const GradientRamp ramp = MakeRamp(beginColor, endColor);
    const TColor first = StepColor(ramp, 0, 1);
    std::vector<GradientBand> bands;
    switch (style) {
    case gsHorizontal:
        AddLinearBands(bands, true, W, H, ramp);
        break;
    case gsVertical:
        AddLinearBands(bands, false, W, H, ramp);
        break;
    case gsElliptic:
        AddRectangle(bands, 0, 0, W, H, first);
        AddEllipseBands(bands, W, H, ramp);
        break;
    case gsRectangle:
        AddRectangle(bands, 0, 0, W, H, first);
        AddNestedRectangles(bands, W, H, ramp);
        break;
    case gsVertCenter:
        if (H < 2)
            AddRectangle(bands, 0, 0, W, H, first);
        else
            AddCentreBands(bands, false, W, H, ramp);
        break;
    case gsHorizCenter:
        if (W < 2)
            AddRectangle(bands, 0, 0, W, H, first);
        else
            AddCentreBands(bands, true, W, H, ramp);
        break;
    }
    return bands;
}

void PaintGradient(QImage &image, TGradientStyle style, TColor beginColor, TColor endColor)
{
    Q_ASSERT(image.depth() == 32);
    std::optional<QPainter> painter;
    for (const GradientBand &band : GradientBands(style, image.width(), image.height(), beginColor, endColor)) {
        if (band.Shape == BandShape::Rectangle && !painter) {
            FillRect(image, band.Left, band.Top, band.Right, band.Bottom, RawRgb(band.Color));
            continue;
        }
        if (!painter) {
            painter.emplace(&image);
            painter->setPen(Qt::NoPen);
            painter->setCompositionMode(QPainter::CompositionMode_Source);
        }
        const QRect rect(band.Left, band.Top, band.Right - band.Left, band.Bottom - band.Top);
        const QColor color(RawRgb(band.Color));
        if (band.Shape == BandShape::Rectangle) {
            painter->fillRect(rect, color);
        } else {
            painter->setBrush(color);
            painter->drawEllipse(rect);
        }
    }
}

std::vector<FrameEdge> Frame3DEdges(int W, int H, int n)
{
    std::vector<FrameEdge> edges;
    for (int k = 0; k < n; ++k) {
        const int right = W - 1 - k, bottom = H - 1 - k;
        if (right < k || bottom < k)
            break;
        edges.push_back({k, k, right, k + 1, false});
        edges.push_back({k, k, k + 1, bottom, false});
        edges.push_back({right, k, right + 1, bottom + 1, true});
        edges.push_back({k, bottom, right + 1, bottom + 1, true});
    }
    return edges;
}

void PaintFrame3D(QImage &image, const QColor &first, const QColor &second, int n)
{
    Q_ASSERT(image.depth() == 32);
    const QRgb firstRgb = first.rgb(), secondRgb = second.rgb();
    for (const FrameEdge &edge : Frame3DEdges(image.width(), image.height(), n))
        FillRect(image, edge.Left, edge.Top, edge.Right, edge.Bottom, edge.SecondColor ? secondRgb : firstRgb);
}

void DrawFocusRect(QImage &image, int left, int top, int right, int bottom)
{
    Q_ASSERT(image.depth() == 32);
    if (left >= right || top >= bottom)
        return;
    const auto invert = [&image](int x, int y) {
        if ((x + y) % 2 == 0 && image.rect().contains(x, y)) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            line[x] ^= 0x00FFFFFF;
        }
    };
    for (int x = left; x < right; ++x) {
        invert(x, top);
        if (bottom - 1 > top)
            invert(x, bottom - 1);
    }
    for (int y = top + 1; y < bottom - 1; ++y) {
        invert(left, y);
        if (right - 1 > left)
            invert(right - 1, y);
    }
}
