/*
 * Pure position arithmetic for the banner window; no function here keeps state or moves a window
 * itself.
 */
#include "banner/BannerWindowPlacement.h"

bool IsDragPoint(int clientX, bool draggerVisible)
{
    return draggerVisible && clientX <= DraggerWidth;
}

TWindowRect ClampToScreen(TWindowRect r, int windowWidth, int windowHeight, int screenWidth, int screenHeight)
{
    if (r.Left < 0) {
        r.Left = 0;
        r.Right = windowWidth;
    }
    if (r.Top < 0) {
        r.Top = 0;
        r.Bottom = windowHeight;
    }
    // The far edges are checked last, so they win for an oversized window: 500 wide on a 468
    // screen ends with Left at -32.
    if (r.Bottom > screenHeight) {
        r.Bottom = screenHeight;
        r.Top = screenHeight - windowHeight;
    }
    if (r.Right > screenWidth) {
        r.Right = screenWidth;
        r.Left = screenWidth - windowWidth;
    }
    return r;
}

int DefaultBannerLeft(int screenWidth, int windowWidth)
{
    // Integer division truncates toward zero, as the stored default always has.
    return (screenWidth - windowWidth) / 2;
}
