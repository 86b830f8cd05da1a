#pragma once

#include <QSize>

class QScreen;
class QWidget;

// The screen `window` is on, or the primary one before it has a screen.
const QScreen& ScreenOf(const QWidget& window);

// The largest size a top-level window may take so that, with the frame the
// window manager draws round it, it lies within its screen's free area (the
// screen less its panels and docks). Until the window manager has framed the
// window, room is left for a usual title bar and borders.
QSize RoomOnScreen(const QWidget& window);

// Gives `window` the size `wanted`, no larger than RoomOnScreen either way,
// about the same centre, and moves it, frame and all, wholly onto its screen's
// free area. For a window being shown: its screen is settled by then.
void FitWithinScreen(QWidget& window, const QSize& wanted);
