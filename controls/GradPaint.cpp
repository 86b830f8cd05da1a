/*
 * Paints a gradient, a 3-D frame and a dotted focus rectangle straight into the pixels of a 32-bit
 * image. GradientBands first reduces a style to a list of coloured shapes in which later ones lie
 * on top, and PaintGradient then fills them through clipping helpers. Frame3DEdges and
 * PaintFrame3D split geometry from filling in the same manner. Right and bottom coordinates of
 * bands and edges are exclusive, so a shape whose left equals its right is empty.
 */
#include "controls/GradPaint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// The loops run from 0 to these values inclusive, giving up to 256 linear or nested bands and 51
// ellipses. The last index equals the divisor in StepColor, so it lands exactly on the end colour.
constexpr int LinearSteps = 255;
constexpr int EllipseSteps = 50;

void AddRectangle(std::vector<GradientBand>& bands, int left, int top, int right, int bottom, TColor color)
{
    if (left < right && top < bottom)
        bands.push_back({BandShape::Rectangle, left, top, right, bottom, color});
}

void AddLinearBands(std::vector<GradientBand>& bands, bool alongWidth, int W, int H, const GradientRamp& ramp)
{
    const int length = alongWidth ? W : H;
    for (int i = 0; i <= LinearSteps; ++i) {
        // Each slice ends where the next begins and the last ends at length, so there are no gaps.
        // Below a length of 256 some slices are empty and AddRectangle drops them: at length 100,
        // steps 0 and 1 cover 0 to 0, and step 2 covers 0 to 1.
        const int from = ScaleInt(i, length, LinearSteps + 1);
        const int to = ScaleInt(i + 1, length, LinearSteps + 1);
        const TColor color = StepColor(ramp, i, LinearSteps);
        if (alongWidth)
            AddRectangle(bands, from, 0, to, H, color);
        else
            AddRectangle(bands, 0, from, W, to, color);
    }
}

void AddEllipseBands(std::vector<GradientBand>& bands, int W, int H, const GradientRamp& ramp)
{
    // The outermost ellipse's box reaches a third of the size past each side, and a step moves its
    // sides in by a hundredth of the span. With W = 90 it runs from -30 to 120; at step 50 the
    // sides meet at 45, so that ellipse is skipped.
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

void AddNestedRectangles(std::vector<GradientBand>& bands, int W, int H, const GradientRamp& ramp)
{
    // Positions are doubles because a step can be under a pixel: about 0.196 at W = 100. The 256
    // steps move each side slightly more than half way, and the extra 2 keeps the innermost
    // rectangle from vanishing there: it runs from 50 to 51.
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
void AddCentreBands(std::vector<GradientBand>& bands, bool alongWidth, int W, int H, const GradientRamp& ramp)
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

void FillRect(QImage& image, int left, int top, int right, int bottom, QRgb rgb)
{
    // Bands may reach outside the image, as nested rectangles do on the right and bottom, so they
    // are clipped before any pixel is written.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image.width());
    bottom = std::min(bottom, image.height());
    if (left >= right || top >= bottom)
        return;
    // bits() once: scanLine() would check for a shared copy on every row.
    uchar* row = image.bits() + static_cast<qsizetype>(top) * image.bytesPerLine();
    for (int y = top; y < bottom; ++y, row += image.bytesPerLine()) {
        auto* line = reinterpret_cast<QRgb*>(row);
        std::fill(line + left, line + right, rgb);
    }
}

// Fills the part of the band that the next band does not cover.
void FillRectOutside(QImage& image, const GradientBand& band, const GradientBand* next)
{
    const QRgb rgb = RawRgb(band.Color);
    if (!next) {
        FillRect(image, band.Left, band.Top, band.Right, band.Bottom, rgb);
        return;
    }
    // Clamping the next band's rows into this band splits the remainder into four strips that do
    // not overlap. If the two bands share no rows, the middle part is empty and the first two
    // fills cover everything.
    const int innerTop = std::clamp(next->Top, band.Top, band.Bottom);
    const int innerBottom = std::clamp(next->Bottom, innerTop, band.Bottom);
    FillRect(image, band.Left, band.Top, band.Right, innerTop, rgb);
    FillRect(image, band.Left, innerBottom, band.Right, band.Bottom, rgb);
    FillRect(image, band.Left, innerTop, std::min(band.Right, next->Left), innerBottom, rgb);
    FillRect(image, std::max(band.Left, next->Right), innerTop, band.Right, innerBottom, rgb);
}

// The pixels of row y whose centres lie in the ellipse inscribed in the
// band's box, as the half-open run [from, to); empty when from >= to.
std::pair<int, int> EllipseRun(const GradientBand& band, int y)
{
    // Pixel centres sit at half coordinates. In a box from 0 to 4 both ways, row 0 gives v = -0.75
    // and half about 1.32, so the run is [1, 3), while row 1 gives [0, 4). The box must not be
    // empty, or radiusY would be zero.
    const double radiusX = (band.Right - band.Left) / 2.0, radiusY = (band.Bottom - band.Top) / 2.0;
    const double centreX = band.Left + radiusX, centreY = band.Top + radiusY;
    const double v = (y + 0.5 - centreY) / radiusY;
    if (v * v > 1.0)
        return {0, 0};
    const double half = radiusX * std::sqrt(1.0 - v * v);
    return {static_cast<int>(std::ceil(centreX - half - 0.5)), static_cast<int>(std::floor(centreX + half - 0.5)) + 1};
}

void FillRun(QImage& image, int y, int from, int to, QRgb rgb)
{
    from = std::max(from, 0);
    to = std::min(to, image.width());
    if (from < to) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + from, line + to, rgb);
    }
}

void FillEllipseOutside(QImage& image, const GradientBand& band, const GradientBand* next)
{
    const QRgb rgb = RawRgb(band.Color);
    const int top = std::max(band.Top, 0), bottom = std::min(band.Bottom, image.height());
    for (int y = top; y < bottom; ++y) {
        const auto [from, to] = EllipseRun(band, y);
        if (from >= to)
            continue;
        const auto [innerFrom, innerTo] = next ? EllipseRun(*next, y) : std::pair{0, 0};
        if (innerFrom >= innerTo) {
            FillRun(image, y, from, to, rgb);
            continue;
        }
        FillRun(image, y, from, std::min(to, innerFrom), rgb);
        FillRun(image, y, std::max(from, innerTo), to, rgb);
    }
}

} // namespace

int ScaleInt(int a, int b, int c)
{
    // The 64-bit product cannot overflow, and division truncates toward zero: for a channel going
    // from 200 to 100, step 128 of 255 adds -50 and gives 150.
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

TColor StepColor(const GradientRamp& ramp, int i, int n)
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

void PaintGradient(QImage& image, TGradientStyle style, TColor beginColor, TColor endColor)
{
    Q_ASSERT(image.depth() == 32);
    const int H = image.height();
    const std::vector<GradientBand> bands = GradientBands(style, image.width(), H, beginColor, endColor);
    if (bands.empty())
        return;
    // Columns the full height: one row is painted and then repeated, which
    // spares writing narrow runs down every row.
    const bool columnsOnly = std::all_of(bands.begin(), bands.end(), [H](const GradientBand& band) {
        return band.Shape == BandShape::Rectangle && band.Top <= 0 && band.Bottom >= H;
    });
    if (columnsOnly) {
        for (const GradientBand& band : bands)
            FillRect(image, band.Left, 0, band.Right, 1, RawRgb(band.Color));
        for (int y = 1; y < H; ++y)
            std::copy_n(image.constScanLine(0), image.bytesPerLine(), image.scanLine(y));
        return;
    }
    // Each band is painted only where the band after it does not paint over
    // it again, so a pixel is written about once however many bands nest.
    for (std::size_t j = 0; j < bands.size(); ++j) {
        const GradientBand& band = bands[j];
        // The fill helpers read the next band's box as their own shape, so a base rectangle
        // followed by an ellipse has to be filled in full.
        const GradientBand* next = (j + 1 < bands.size() && bands[j + 1].Shape == band.Shape) ? &bands[j + 1] : nullptr;
        if (band.Shape == BandShape::Rectangle)
            FillRectOutside(image, band, next);
        else
            FillEllipseOutside(image, band, next);
    }
}

std::vector<FrameEdge> Frame3DEdges(int W, int H, int n)
{
    std::vector<FrameEdge> edges;
    for (int k = 0; k < n; ++k) {
        const int right = W - 1 - k, bottom = H - 1 - k;
        // Rings stop once they have shrunk past the centre, so n may exceed what fits: a 5 x 5
        // image gets at most three.
        if (right < k || bottom < k)
            break;
        // The top and left edges stop one pixel short, which gives the top-right and bottom-left
        // corners of each ring to the second colour.
        edges.push_back({k, k, right, k + 1, false});
        edges.push_back({k, k, k + 1, bottom, false});
        edges.push_back({right, k, right + 1, bottom + 1, true});
        edges.push_back({k, bottom, right + 1, bottom + 1, true});
    }
    return edges;
}

void PaintFrame3D(QImage& image, const QColor& first, const QColor& second, int n)
{
    Q_ASSERT(image.depth() == 32);
    const QRgb firstRgb = first.rgb(), secondRgb = second.rgb();
    for (const FrameEdge& edge : Frame3DEdges(image.width(), image.height(), n))
        FillRect(image, edge.Left, edge.Top, edge.Right, edge.Bottom, edge.SecondColor ? secondRgb : firstRgb);
}

void DrawFocusRect(QImage& image, int left, int top, int right, int bottom)
{
    Q_ASSERT(image.depth() == 32);
    if (left >= right || top >= bottom)
        return;
    const auto invert = [&image](int x, int y) {
        if ((x + y) % 2 == 0 && image.rect().contains(x, y)) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Flipping only the colour bits leaves alpha alone, and drawing the same rectangle
            // twice restores the image.
            line[x] ^= 0x00FFFFFF;
        }
    };
    // The corners belong to this loop, and the checks for one-pixel sizes keep a pixel from being
    // inverted twice, which would erase its dot.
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
