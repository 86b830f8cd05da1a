#pragma once

#include "controls/GradTypes.h"
#include "controls/TColor.h"

#include <QFlags>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// The game's own push button, painted from edge to edge: a colour gradient in
// one of six styles, a 3-D frame, a caption in up to three coloured layers and
// a dotted focus rectangle. It is pressed with the left mouse button, with
// Enter while it has the focus, and with the accelerator of its caption (the
// character after the last single '&'), typed anywhere in its window.
//
// The best-results dialog sets up its close button like this:
//
//     auto *button = new TGradBtn(this);
//     button->setGeometry(15, 250, 405, 26);
//     button->SetCaption(QStringLiteral("Закрыть"));
//     button->SetBeginColor(clMaroon);
//     button->SetEndColor(clRed);
//     button->SetGradientStyle(gsHorizCenter);
//     button->SetTextStyle(tsNormal);
//     button->SetBtnFrameSize(0);
//     button->SetTxtHiliteClr(clWhite);
//     button->SetTxtShadowClr(clWhite);
//     button->SetShowFocus(false);
//     QFont font = button->font();
//     font.setBold(true);
//     font.setPixelSize(13);
//     button->setFont(font);
//     button->SetFontColor(clAqua);
//     button->OnClick = [this](TGradBtn *) { accept(); };
//
// Set the size before BtnFrameSize: the frame width is checked against the
// size at the moment it is written. Events are plain callbacks, one handler
// each, called only when assigned, with the button as the sender.

enum TShiftFlag {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
};
Q_DECLARE_FLAGS(TShiftState, TShiftFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

class TGradBtn : public QWidget {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TGradBtn* sender)>;
    using TMouseEvent = std::function<void(TGradBtn* sender, Qt::MouseButton button, TShiftState shift, int x, int y)>;
    // The handler may change the character; setting it to a null QChar swallows it.
    using TKeyPressEvent = std::function<void(TGradBtn* sender, QChar& key)>;

    explicit TGradBtn(QWidget* parent = nullptr);

    TColor DisabledColor() const { return FDisabledColor; }
    void SetDisabledColor(TColor value);
    TColor BtnHiliteClr() const { return FBtnHiliteClr; }
    void SetBtnHiliteClr(TColor value);
    TColor BtnShadowClr() const { return FBtnShadowClr; }
    void SetBtnShadowClr(TColor value);
    int BtnFrameSize() const { return FBtnFrameSize; }
    // Ignored when wider than half the width or height less 5 pixels.
    void SetBtnFrameSize(int value);
    TColor TxtHiliteClr() const { return FTxtHiliteClr; }
    void SetTxtHiliteClr(TColor value);
    TColor TxtShadowClr() const { return FTxtShadowClr; }
    void SetTxtShadowClr(TColor value);
    // While the button is pressed with SwapColors on, these two read exchanged.
    TColor BeginColor() const { return FBeginColor; }
    void SetBeginColor(TColor value);
    TColor EndColor() const { return FEndColor; }
    void SetEndColor(TColor value);
    // SwapColors and ShowFocus take effect at the next repaint.
    bool SwapColors() const { return FSwapColors; }
    void SetSwapColors(bool value);
    bool ShowFocus() const { return FShowFocus; }
    void SetShowFocus(bool value);
    TGradientStyle GradientStyle() const { return FGradientStyle; }
    void SetGradientStyle(TGradientStyle value);
    TTextStyle TextStyle() const { return FTextStyle; }
    void SetTextStyle(TTextStyle value);
    TShadeType TextShadeType() const { return FTextShadeType; }
    void SetTextShadeType(TShadeType value);
    // Presets apply only while the button is being designed; at run time a
    // write changes nothing and Presets reads None.
    TPreset Presets() const { return FPresets; }
    void SetPresets(TPreset value);
    TJustification Justification() const { return FJustification; }
    void SetJustification(TJustification value);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    // The colour of the caption face; the rest of the font is the widget's font().
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor value);
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool value);

    // Design mode: a form designer sets it; focus changes then do not repaint,
    // no focus rectangle is drawn and presets can be applied.
    bool Designing() const { return FDesigning; }
    void SetDesigning(bool value) { FDesigning = value; }

    // Draws the whole button into its off-screen buffer; every repaint runs it
    // and then copies the buffer to the screen in one step.
    void Paint();
    const QImage& PaintBuffer() const { return FPaintBuffer; }
    QString PlainCaption() const { return FPlainCaption; }
    bool ButtonUp() const { return FButtonUp; }

    // Presses the button as the mouse, Enter and the accelerator do.
    void Click();

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TKeyPressEvent OnKeyPress;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Press(QMouseEvent* event, bool secondPress);
    void MouseDown(Qt::MouseButton button, TShiftState shift, int x, int y);
    void MouseUp(Qt::MouseButton button, TShiftState shift, int x, int y);
    void KeyPress(QChar& key);
    bool DialogChar(QChar key);
    void PointerEnters();
    void PointerLeaves();
    void ExchangeColors();
    void WatchWindow();
    void ApplyPreset(TPreset preset);

    TColor FDisabledColor;
    TColor FBtnHiliteClr;
    TColor FBtnShadowClr;
    int FBtnFrameSize;
    TColor FTxtHiliteClr;
    TColor FTxtShadowClr;
    TColor FBeginColor;
    TColor FEndColor;
    bool FSwapColors = true;
    bool FShowFocus = true;
    TGradientStyle FGradientStyle = gsVertCenter;
    TTextStyle FTextStyle = tsRaised;
    TShadeType FTextShadeType = stLight;
    TPreset FPresets = TPreset::None;
    TJustification FJustification = jCenter;
    QString FCaption;
    TColor FFontColor = clBlack;
    bool FDesigning = false;

    bool FButtonUp = true;
    bool FClickHandled = false;
    QImage FPaintBuffer;
    QString FPlainCaption;

    // Input state Qt does not keep for the button: the left button went down
    // here and is still down, that press may still end in a click, and the
    // pointer is over the button.
    bool FLButtonDown = false;
    bool FClicked = false;
    bool FPointerInside = false;
    // The window whose typed characters are checked against the accelerator.
    QPointer<QWidget> FAccelWindow;
};
