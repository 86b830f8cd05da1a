#include "platform/ScreenFit.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// A title bar and borders as desktops commonly draw them, a little generously.
constexpr QMargins UsualFrame(8, 40, 8, 8);

QMargins FrameOf(const QWidget& window)
{
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    if (inner == outer)
        return UsualFrame;
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

QRect FreeAreaOf(const QWidget& window)
{
    return ScreenOf(window).availableGeometry();
}

// Where a stretch of `length` starting at `start` begins once moved wholly
// within [low, low + room), its start kept where it fits.
int Within(int start, int length, int low, int room)
{
    return std::max(low, std::min(start, low + room - length));
}

} // namespace

const QScreen& ScreenOf(const QWidget& window)
{
    return window.screen() ? *window.screen() : *QGuiApplication::primaryScreen();
}

QSize RoomOnScreen(const QWidget& window)
{
    const QWidget& top = *window.window();
    const QMargins frame = FrameOf(top);
    const QSize free = FreeAreaOf(top).size();
    return QSize(std::max(1, free.width() - frame.left() - frame.right()),
                 std::max(1, free.height() - frame.top() - frame.bottom()));
}

void FitWithinScreen(QWidget& window, const QSize& wanted)
{
    const QPoint centre = window.geometry().center();
    window.resize(wanted.boundedTo(RoomOnScreen(window)));
    QRect inner = window.geometry();
    inner.moveCenter(centre);
    const QRect outer = inner.marginsAdded(FrameOf(window));
    const QRect free = FreeAreaOf(window);
    window.move(Within(outer.left(), outer.width(), free.left(), free.width()),
                Within(outer.top(), outer.height(), free.top(), free.height()));
}
