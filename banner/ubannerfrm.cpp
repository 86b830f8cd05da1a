/*
 * Runs the floating banner window: its look, its dragging and its remembered place. Mouse events
 * come in two ways, through event() for the bare form and through eventFilter() for the two child
 * widgets, and both end in DragMouse. Every new position, dragged or stored, passes through
 * MoveOnScreen. Activation loads the place and deactivation saves it.
 */
#include "banner/ubannerfrm.h"

#include "banner/BannerWindowPlacement.h"
#include "platform/ErrorBox.h"
#include "platform/ShellLaunch.h"
#include "util/Cp1251.h"
#include "util/IniFiles.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <qdrawutil.h>

namespace {

const QString StateFile = QStringLiteral("temp.ini");
constexpr int DraggerHeight = 174;

// Each installation of the program keeps its own place in the shared state file.
QByteArray PositionSection()
{
    return ToCp1251(QCoreApplication::applicationFilePath());
}

QRect PrimaryScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// The page address comes from a file fetched over the network: only a web page
// may be opened, never a local program or file.
bool IsWebPage(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

} // namespace

TAvBannerFrm::TAvBannerFrm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), Banner(new TGifAnimator(this)),
      Dragger(new QWidget(this))
{
    setWindowTitle(QStringLiteral("AvBannerFrm"));
    QPalette blue = palette();
    blue.setColor(QPalette::Window, Qt::blue);
    setPalette(blue);
    setAutoFillBackground(true);
    resize(148, 68);

    Banner->setGeometry(DraggerWidth, 0, 468, 60);
    Banner->SetAnimate(true);
    Banner->setCursor(Qt::PointingHandCursor);
    // The filter sees the banner's mouse events before the banner does, which lets a press in its
    // first column start a drag.
    Banner->installEventFilter(this);
    connect(Banner, &TGifAnimator::clicked, this, &TAvBannerFrm::BannerClick);

    // Taller than the starting window (174 against 68); the window clips it, so the strip still
    // spans the left edge when the form grows up to that height.
    Dragger->setGeometry(0, 0, DraggerWidth, DraggerHeight);
    QPalette navy = Dragger->palette();
    navy.setColor(QPalette::Window, Qt::darkBlue);
    Dragger->setPalette(navy);
    Dragger->installEventFilter(this);
}

void TAvBannerFrm::Show()
{
    show();
    raise();
    activateWindow();
}

void TAvBannerFrm::BannerClick()
{
    if (IsWebPage(PageURL))
        ShellOpen(PageURL);
}

// Runs on each activation, not just the first. The stored place goes through MoveOnScreen because
// the screen may have shrunk since it was saved.
void TAvBannerFrm::FormActivate()
{
    const QRect screen = PrimaryScreen();
    const int left = IniReadInteger(StateFile, PositionSection(), "Left", DefaultBannerLeft(screen.width(), width()));
    const int top = IniReadInteger(StateFile, PositionSection(), "Top", DefaultBannerTop);
    MoveOnScreen(QPoint(left, top));
}

void TAvBannerFrm::FormDeactivate()
{
    IniWriteInteger(StateFile, PositionSection(), "Left", x());
    IniWriteInteger(StateFile, PositionSection(), "Top", y());
}

bool TAvBannerFrm::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::WindowActivate:
        RunShowingErrors([this] { FormActivate(); });
        break;
    case QEvent::WindowDeactivate:
        RunShowingErrors([this] { FormDeactivate(); });
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // DragMouse stands first so that it runs even when QWidget already reported the event as
        // handled.
        return DragMouse(event) || handled;
    default:
        break;
    }
    return handled;
}

bool TAvBannerFrm::eventFilter(QObject* watched, QEvent* event)
{
    // Qt allows painting a widget from a filter during its paint event; returning true keeps the
    // widget's own painting from running.
    if (watched == Dragger && event->type() == QEvent::Paint) {
        QPainter canvas(Dragger);
        DraggerPaint(canvas);
        return true;
    }
    if (watched == Banner || watched == Dragger)
        return DragMouse(event);
    return QWidget::eventFilter(watched, event);
}

void TAvBannerFrm::DraggerPaint(QPainter& canvas)
{
    const QRect strip(0, 0, Dragger->width(), Dragger->height());
    const QColor face = palette().color(QPalette::Button);
    canvas.fillRect(strip, face);
    qDrawWinPanel(&canvas, strip, palette(), false);
}

// The strip (and the banner's first column) drags the window: a press there
// grabs it, every move proposes a place that is kept on the screen.
bool TAvBannerFrm::DragMouse(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        // Measured from the window, not from the child that got the event. With the window at
        // (600, 100), a press at (603, 120) stores (3, 20); a move to (650, 130) then proposes
        // (647, 110).
        const QPoint client = global - pos();
        if (mouse->button() != Qt::LeftButton || !IsDragPoint(client.x(), Dragger->isVisible()))
            return false;
        dragging_ = true;
        grabOffset_ = client;
        return true;
    }
    case QEvent::MouseMove:
        if (!dragging_)
            return false;
        MoveOnScreen(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - grabOffset_);
        return true;
    case QEvent::MouseButtonRelease:
        if (!dragging_)
            return false;
        dragging_ = false;
        return true;
    default:
        return false;
    }
}

// ClampToScreen counts from (0, 0), so the primary screen's origin is taken off first and added
// back after. With the origin at (1920, 0) and a width of 148, a proposal of x = 1900 goes in as
// left -20, right 128.
void TAvBannerFrm::MoveOnScreen(QPoint topLeft)
{
    const QRect screen = PrimaryScreen();
    const QPoint origin = screen.topLeft();
    const QPoint local = topLeft - origin;
    const TWindowRect placed = ClampToScreen({local.x(), local.y(), local.x() + width(), local.y() + height()}, width(),
                                             height(), screen.width(), screen.height());
    move(QPoint(placed.Left, placed.Top) + origin);
}
