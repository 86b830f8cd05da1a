#pragma once

#include "controls/GradTypes.h"
#include "controls/TColor.h"

#include <QColor>
#include <QImage>

#include <vector>

// The gradient button's picture apart from its caption: the gradient bands of
// the six styles, the 3-D frame and the dotted focus rectangle. Rectangles are
// (left, top, right, bottom) with the right and bottom edges excluded.

// a * b / c with the product formed in 64 bits and the quotient truncated
// toward zero, so a falling channel keeps its begin value for the first steps.
int ScaleInt(int a, int b, int c);

// The begin colour and the signed distance to the end colour, per channel.
// Only the low three bytes count: a system colour is not looked up here.
struct GradientRamp {
    int R0 = 0, G0 = 0, B0 = 0;
    int DR = 0, DG = 0, DB = 0;
};
GradientRamp MakeRamp(TColor beginColor, TColor endColor);

// Step i of n (0 <= i <= n, n > 0): step 0 is the begin colour, step n the end.
TColor StepColor(const GradientRamp& ramp, int i, int n);

enum class BandShape { Rectangle, Ellipse };

struct GradientBand {
    BandShape Shape = BandShape::Rectangle;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    TColor Color = clBlack;
};

// The fills that make up a W x H gradient, in painting order. The elliptic and
// rectangle styles start with a fill of the whole area in the begin colour, so
// the pixels their first shape misses (tiny elliptic buttons, rectangle
// buttons 510 pixels or more across) never keep a previous picture. A centre
// style with no room for two halves (under 2 pixels high for gsVertCenter,
// under 2 wide for gsHorizCenter) is one fill in the begin colour.
std::vector<GradientBand> GradientBands(TGradientStyle style, int W, int H, TColor beginColor, TColor endColor);

// Fills the whole 32-bit image with the gradient of the given style. An
// ellipse covers the pixels whose centres lie inside it.
void PaintGradient(QImage& image, TGradientStyle style, TColor beginColor, TColor endColor);

struct FrameEdge {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool SecondColor = false;
};

// The one-pixel edges of a 3-D frame n rings wide round a W x H area: ring k
// outlines (k, k)..(W-1-k, H-1-k); left and top edges take the first colour,
// right and bottom edges (with the top-right and bottom-left corners) the
// second. A width of 0 or less gives no edges.
std::vector<FrameEdge> Frame3DEdges(int W, int H, int n);

void PaintFrame3D(QImage& image, const QColor& first, const QColor& second, int n);

// The dotted focus rectangle: every other pixel of the outline of
// (left, top, right, bottom) is inverted, so drawing it twice removes it.
void DrawFocusRect(QImage& image, int left, int top, int right, int bottom);
