/*
 * A push button that paints itself into an image and keeps its own pressed state. Qt's events are
 * turned into MouseDown, MouseUp, KeyPress and Click, which call the owner's handlers and change
 * FButtonUp; Paint then shows that state as a raised or sunken frame. FLButtonDown and
 * FPointerInside let a held button rise when the pointer leaves and sink when it returns, while
 * FClicked decides whether a release counts as a click. Click runs events and a handler that may
 * delete the button, so mouseReleaseEvent and keyPressEvent hold a QPointer to it.
 */
#include "controls/GradBtn.h"

#include "controls/GradCaption.h"
#include "controls/GradPaint.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace {

constexpr int DefaultWidth = 75;
constexpr int DefaultHeight = 25;

struct PresetValues {
    TColor DisabledColor;
    TColor BeginColor;
    TColor EndColor;
    int FontSize;
    const char* FontName;
    TColor FontColor;
    bool Bold;
    TGradientStyle GradientStyle;
    TShadeType TextShadeType;
    TTextStyle TextStyle;
    TColor TxtHiliteClr;
    TColor TxtShadowClr;
    TColor BtnHiliteClr;
    TColor BtnShadowClr;
};

// Indexed by TPreset.
constexpr PresetValues PresetTable[] = {
    {clGray, clNavy, clAqua, 8, "MS Sans Serif", clBlack, false, gsVertCenter, stLight, tsRaised, clBtnHighlight,
     clBtnShadow, clBtnHighlight, clBtnShadow},
    {0x00BBBB, clYellow, clOlive, 10, "Arial", 0x00BBBB, true, gsVertical, stHeavy, tsRaised, 0xBFFFFF, 0x007171,
     0xB3FFFF, 0x616161},
    {clOlive, clBlack, clLime, 8, "Courier", clGreen, false, gsRectangle, stLight, tsRaised, 0xACFFAC, 0x004000,
     clBtnHighlight, clBtnShadow},
    {clGray, 0xCECECE, 0x5F5F5F, 10, "Times New Roman", clBlack, true, gsVertical, stHeavy, tsInset, clBtnHighlight,
     clBtnShadow, clWhite, clBlack},
    {clGray, clYellow, clRed, 8, "MS Sans Serif", 0x000040, true, gsHorizontal, stHeavy, tsRaised, 0xCFE7E6, 0x0058B0,
     clBtnHighlight, clBtnShadow},
    {clOlive, 0xCEFFFF, 0x92C2C2, 9, "Verdana", clMaroon, false, gsElliptic, stLight, tsNormal, 0xEFFFFF, 0x92C2C2,
     0xEFFFFF, 0x92C2C2},
};

// Tells whether the value differed, so that the setters calling it repaint only for a real change.
template <typename T>
bool StoreChanged(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    // On a release Qt leaves the released button out of `buttons`, so its flag is not set then.
    TShiftState shift;
    shift.setFlag(ssShift, modifiers.testFlag(Qt::ShiftModifier));
    shift.setFlag(ssAlt, modifiers.testFlag(Qt::AltModifier));
    shift.setFlag(ssCtrl, modifiers.testFlag(Qt::ControlModifier));
    shift.setFlag(ssLeft, buttons.testFlag(Qt::LeftButton));
    shift.setFlag(ssRight, buttons.testFlag(Qt::RightButton));
    shift.setFlag(ssMiddle, buttons.testFlag(Qt::MiddleButton));
    return shift;
}

// The character a key stroke types, with both Enter keys giving carriage return.
QChar TypedChar(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QChar(u'\r');
    // Keys that type nothing, such as the arrows, give a null character, which keyPressEvent
    // leaves to the base class.
    return event->text().isEmpty() ? QChar() : event->text().front();
}

} // namespace

TGradBtn::TGradBtn(QWidget* parent)
    : QWidget(parent), FDisabledColor(clGrayText), FBtnHiliteClr(clBtnHighlight), FBtnShadowClr(clBtnShadow),
      FBtnFrameSize(1), FTxtHiliteClr(clBtnHighlight), FTxtShadowClr(clBtnShadow), FBeginColor(clNavy),
      FEndColor(clAqua), FPaintBuffer(DefaultWidth, DefaultHeight, QImage::Format_RGB32)
{
    resize(DefaultWidth, DefaultHeight);
    // Every pixel is painted from the buffer, so Qt need not clear anything first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    SetTabStop(true);
    WatchWindow();
}

void TGradBtn::SetDisabledColor(TColor value)
{
    if (StoreChanged(FDisabledColor, value))
        update();
}

void TGradBtn::SetBtnHiliteClr(TColor value)
{
    if (StoreChanged(FBtnHiliteClr, value))
        update();
}

void TGradBtn::SetBtnShadowClr(TColor value)
{
    if (StoreChanged(FBtnShadowClr, value))
        update();
}

void TGradBtn::SetBtnFrameSize(int value)
{
    if (value == FBtnFrameSize)
        return;
    // A frame too thick is refused, not cut down, so the old one stays. At the default 75 by 25
    // the limits are 32 and 7, so 7 is the thickest taken.
    if (value > width() / 2 - 5 || value > height() / 2 - 5)
        return;
    FBtnFrameSize = value;
    update();
}

void TGradBtn::SetTxtHiliteClr(TColor value)
{
    if (StoreChanged(FTxtHiliteClr, value))
        update();
}

void TGradBtn::SetTxtShadowClr(TColor value)
{
    if (StoreChanged(FTxtShadowClr, value))
        update();
}

void TGradBtn::SetBeginColor(TColor value)
{
    if (StoreChanged(FBeginColor, value))
        update();
}

void TGradBtn::SetEndColor(TColor value)
{
    if (StoreChanged(FEndColor, value))
        update();
}

void TGradBtn::SetSwapColors(bool value)
{
    // No repaint: the flag is looked at only when the button goes down or comes up.
    FSwapColors = value;
}

void TGradBtn::SetShowFocus(bool value)
{
    FShowFocus = value;
}

void TGradBtn::SetGradientStyle(TGradientStyle value)
{
    if (StoreChanged(FGradientStyle, value))
        update();
}

void TGradBtn::SetTextStyle(TTextStyle value)
{
    if (StoreChanged(FTextStyle, value))
        update();
}

void TGradBtn::SetTextShadeType(TShadeType value)
{
    if (StoreChanged(FTextShadeType, value))
        update();
}

void TGradBtn::SetPresets(TPreset value)
{
    if (!FDesigning)
        return;
    // ApplyPreset uses the value as an index unchecked, so it must be in range here.
    if (value < TPreset::None || value > TPreset::BrassedOff)
        return;
    ApplyPreset(value);
    FPresets = value;
    update();
}

void TGradBtn::ApplyPreset(TPreset preset)
{
    const PresetValues& values = PresetTable[static_cast<int>(preset)];
    FDisabledColor = values.DisabledColor;
    FBeginColor = values.BeginColor;
    FEndColor = values.EndColor;
    // Starts from the present font, so what a preset does not name stays as it was.
    QFont presetFont = font();
    presetFont.setPointSize(values.FontSize);
    presetFont.setFamily(QString::fromLatin1(values.FontName));
    FFontColor = values.FontColor;
    presetFont.setBold(values.Bold);
    presetFont.setItalic(false);
    presetFont.setUnderline(false);
    presetFont.setStrikeOut(false);
    setFont(presetFont);
    FGradientStyle = values.GradientStyle;
    FTextShadeType = values.TextShadeType;
    FTextStyle = values.TextStyle;
    // The other presets leave FSwapColors as it is.
    if (preset == TPreset::BrassedOff)
        FSwapColors = false;
    FTxtHiliteClr = values.TxtHiliteClr;
    FTxtShadowClr = values.TxtShadowClr;
    FBtnHiliteClr = values.BtnHiliteClr;
    FBtnShadowClr = values.BtnShadowClr;
}

void TGradBtn::SetJustification(TJustification value)
{
    if (StoreChanged(FJustification, value))
        update();
}

void TGradBtn::SetCaption(const QString& value)
{
    if (StoreChanged(FCaption, value))
        update();
}

void TGradBtn::SetFontColor(TColor value)
{
    if (StoreChanged(FFontColor, value))
        update();
}

void TGradBtn::SetTabStop(bool value)
{
    // Focus on a mouse press is taken by MouseDown itself, after OnMouseDown.
    setFocusPolicy(value ? Qt::TabFocus : Qt::NoFocus);
}

void TGradBtn::Paint()
{
    const int W = width(), H = height();
    // The buffer measures text as the screen does, so captions keep their size.
    if (FPaintBuffer.size() != QSize(W, H) || FPaintBuffer.logicalDpiX() != logicalDpiX()
        || FPaintBuffer.logicalDpiY() != logicalDpiY()) {
        FPaintBuffer = QImage(W, H, QImage::Format_RGB32);
        // An image keeps its resolution in dots per metre: 96 dpi gives 3780, which reads back as
        // 96, so the test above finds no difference on the next paint and the buffer is reused.
        FPaintBuffer.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
        FPaintBuffer.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    }
    // A button without width or height gets a null image, which cannot be painted on.
    if (FPaintBuffer.isNull())
        return;

    // The gradient is the background, so it comes first; the frame, the caption and the focus
    // rectangle go over it in that order.
    PaintGradient(FPaintBuffer, FGradientStyle, FBeginColor, FEndColor);

    const QPalette& colors = palette();
    const QColor hilite = ResolveColor(FBtnHiliteClr, colors);
    const QColor shadow = ResolveColor(FBtnShadowClr, colors);
    // Swapping the light and dark sides makes the same frame look pressed in.
    if (FButtonUp)
        PaintFrame3D(FPaintBuffer, hilite, shadow, FBtnFrameSize);
    else
        PaintFrame3D(FPaintBuffer, shadow, hilite, FBtnFrameSize);

    FPlainCaption = BuildPlainCaption(FCaption);
    CaptionLook look;
    look.Justification = FJustification;
    look.Style = FTextStyle;
    look.Shade = FTextShadeType;
    look.Enabled = isEnabled();
    look.Shift = FButtonUp ? 0 : 1;
    look.Colors = {FFontColor, FDisabledColor, FTxtHiliteClr, FTxtShadowClr};
    DrawCaption(FPaintBuffer, font(), FCaption, FPlainCaption, look, colors);

    if (!FDesigning && FShowFocus && hasFocus())
        DrawFocusRect(FPaintBuffer, 2, 2, W - 2, H - 2);
}

void TGradBtn::paintEvent(QPaintEvent*)
{
    Paint();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, FPaintBuffer);
}

void TGradBtn::ExchangeColors()
{
    // Its own inverse: one call on going down and one on coming up leave the colours as they were.
    std::swap(FBeginColor, FEndColor);
}

void TGradBtn::MouseDown(Qt::MouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
    // The handler above hears each press, but a button already down is not pressed twice, which
    // would exchange the colours again.
    if (!FButtonUp)
        return;
    const bool pressed = button == Qt::LeftButton;
    if (pressed)
        FButtonUp = false;
    setFocus(Qt::MouseFocusReason);
    if (pressed && FSwapColors)
        ExchangeColors();
    update();
}

void TGradBtn::MouseUp(Qt::MouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
    // Click has raised the button already and swapped its colours back, so the release that
    // follows only clears the mark.
    if (FClickHandled) {
        FClickHandled = false;
        return;
    }
    if (!FButtonUp) {
        if (FSwapColors)
            ExchangeColors();
        FButtonUp = true;
        update();
    }
}

void TGradBtn::Click()
{
    if (!FButtonUp) {
        // The mark is for the release still to come; a click on a button that is not down, as by
        // keyboard, sets none.
        FClickHandled = true;
        if (FSwapColors)
            ExchangeColors();
        FButtonUp = true;
    }
    update();
    // The raised button reaches the screen before the handler runs, however
    // long the handler takes.
    const QPointer<TGradBtn> alive(this);
    // Pending events run here, so more input may arrive, and the button may be gone, before the
    // handler is called.
    QCoreApplication::processEvents();
    if (alive && OnClick)
        OnClick(this);
}

void TGradBtn::KeyPress(QChar& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
    // The handler gets the character by reference: changing a carriage return to anything else
    // stops the click, and changing another character to one causes it.
    if (key == u'\r')
        Click();
}

bool TGradBtn::DialogChar(QChar key)
{
    // A disabled button leaves the character for another one with the same accelerator.
    if (!isEnabled() || !IsAccel(key, FCaption))
        return false;
    Click();
    return true;
}

void TGradBtn::PointerEnters()
{
    FPointerInside = true;
    // The mouse button is still held from a press on this button, so it sinks again. No real press
    // stands behind the call, hence position 0, 0.
    if (FLButtonDown)
        MouseDown(Qt::LeftButton, ssLeft, 0, 0);
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TGradBtn::PointerLeaves()
{
    FPointerInside = false;
    // Raises the button but keeps FLButtonDown and FClicked, so coming back and letting go inside
    // still clicks.
    if (FLButtonDown)
        MouseUp(Qt::LeftButton, ssLeft, 0, 0);
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TGradBtn::mousePressEvent(QMouseEvent* event)
{
    Press(event, false);
}

// Qt reports the second press of a double click as a double click alone: it
// presses the button like any press but does not end in a click.
void TGradBtn::mouseDoubleClickEvent(QMouseEvent* event)
{
    Press(event, true);
}

void TGradBtn::Press(QMouseEvent* event, bool secondPress)
{
    // A press can arrive before Qt has reported the pointer over the button.
    if (!FPointerInside)
        PointerEnters();
    if (event->button() == Qt::LeftButton) {
        // Set only after PointerEnters has run: set earlier, it would make that call send a press
        // of its own before the real one.
        FLButtonDown = true;
        // A double click thus gives one click, from its first release.
        FClicked = !secondPress;
    }
    TShiftState shift = ShiftOf(event->modifiers(), event->buttons());
    shift.setFlag(ssDouble, secondPress);
    const QPoint at = event->position().toPoint();
    MouseDown(event->button(), shift, at.x(), at.y());
    event->accept();
}

void TGradBtn::mouseReleaseEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    const QPoint at = event->position().toPoint();
    if (button == Qt::LeftButton) {
        FLButtonDown = false;
        const bool click = FClicked && rect().contains(at);
        // Both marks are cleared before Click, which runs events that may bring a new press.
        FClicked = false;
        if (click) {
            // The click comes before the release is reported, and its handler may delete the
            // button.
            const QPointer<TGradBtn> alive(this);
            Click();
            if (!alive)
                return;
        }
    }
    MouseUp(button, ShiftOf(event->modifiers(), event->buttons()), at.x(), at.y());
    event->accept();
}

// Qt holds the mouse for the button from a press to the release and reports
// no leaving or entering meanwhile, so the pointer's moves tell instead.
void TGradBtn::mouseMoveEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (inside && !FPointerInside)
        PointerEnters();
    else if (!inside && FPointerInside)
        PointerLeaves();
    event->accept();
}

void TGradBtn::enterEvent(QEnterEvent*)
{
    // mouseMoveEvent may have told of the entering already, and OnMouseEnter is to run once for
    // it.
    if (!FPointerInside)
        PointerEnters();
}

void TGradBtn::leaveEvent(QEvent*)
{
    if (FPointerInside)
        PointerLeaves();
}

void TGradBtn::keyPressEvent(QKeyEvent* event)
{
    const QChar typed = TypedChar(event);
    if (typed.isNull()) {
        QWidget::keyPressEvent(event);
        return;
    }
    QChar key = typed;
    const QPointer<TGradBtn> alive(this);
    KeyPress(key);
    if (!alive)
        return;
    // A handler that sets the key to null has used it up. Enter counts as taken even if the
    // handler changed it.
    if (key.isNull() || typed == u'\r') {
        event->accept();
        return;
    }
    // Any other character belongs to the window, which offers it to the
    // accelerators of its buttons.
    if (FAccelWindow == this && DialogChar(typed)) {
        event->accept();
        return;
    }
    // An ignored key goes on to the parent widgets and so can reach the window, where eventFilter
    // looks at it.
    event->ignore();
}

void TGradBtn::focusInEvent(QFocusEvent*)
{
    // Paint draws no focus rectangle in design mode, so nothing would change.
    if (!FDesigning)
        update();
}

void TGradBtn::focusOutEvent(QFocusEvent*)
{
    if (!FDesigning)
        update();
}

void TGradBtn::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

bool TGradBtn::event(QEvent* event)
{
    // Only the widget that is moved gets ParentChange. When an ancestor moves to another window,
    // Show is what tells the button.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        WatchWindow();
    return QWidget::event(event);
}

// Characters typed anywhere in the window and taken by no other widget reach
// the window itself; that is where the accelerator is looked for.
bool TGradBtn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FAccelWindow && watched != this && event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (!keyEvent->text().isEmpty() && DialogChar(keyEvent->text().front())) {
            keyEvent->accept();
            // Stops the event here, so no other button's filter sees the same key.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TGradBtn::WatchWindow()
{
    QWidget* current = window();
    if (current == FAccelWindow)
        return;
    if (FAccelWindow && FAccelWindow != this)
        FAccelWindow->removeEventFilter(this);
    FAccelWindow = current;
    // A button without a parent is its own window and gets its characters in keyPressEvent, so it
    // needs no filter.
    if (current != this)
        current->installEventFilter(this);
}
