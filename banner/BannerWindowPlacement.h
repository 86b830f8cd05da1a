#pragma once

// Where the banner window may stand. Rectangles are in screen pixels with
// exclusive right and bottom edges (right = left + width).

struct TWindowRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    friend bool operator==(const TWindowRect&, const TWindowRect&) = default;
};

// The strip at the window's left edge by which it is dragged; a press at a client
// x up to and including this drags (the strip's columns and the banner's first).
constexpr int DraggerWidth = 10;

bool IsDragPoint(int clientX, bool draggerVisible);

// Adjusts a position proposed while dragging so that the window stays on the
// screen: left edge, then top, then bottom, then right. A window larger than the
// screen ends aligned with the screen's right or bottom edge.
TWindowRect ClampToScreen(TWindowRect proposed, int windowWidth, int windowHeight, int screenWidth, int screenHeight);

// The place of a window with no stored position: centred on the top edge.
int DefaultBannerLeft(int screenWidth, int windowWidth);
constexpr int DefaultBannerTop = 0;
