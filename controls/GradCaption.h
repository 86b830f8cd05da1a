#pragma once

#include "controls/GradTypes.h"
#include "controls/TColor.h"

#include <QChar>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QString>

#include <vector>

// The gradient button's caption: ampersand handling, the accelerator, where
// the caption goes and in which coloured layers it is drawn.

// The caption as it reads on screen: an ampersand before another character is
// dropped, a doubled one becomes single, a trailing one stays.
QString BuildPlainCaption(const QString& caption);

// The character after the last single ampersand, or a null QChar when the
// caption has none.
QChar HotKeyOf(const QString& caption);

// Whether typing `typed` presses a button with this caption. Latin letters
// match in either case; every other character must match exactly.
bool IsAccel(QChar typed, const QString& caption);

struct CaptionPlacement {
    int X = 0;
    int Y = 0;
    Qt::Alignment Align = Qt::AlignHCenter;
};

// Where the caption face goes in a W x H button for a caption TW wide and TH
// high; p is 1 while the button is pressed, 0 while it is raised.
CaptionPlacement PlaceCaption(TJustification justification, int W, int H, int TW, int TH, int p);

struct CaptionColors {
    TColor Face = clBlack;
    TColor Disabled = clGrayText;
    TColor Hilite = clBtnHighlight;
    TColor Shadow = clBtnShadow;
};

struct CaptionLayer {
    TColor Color = clBlack;
    int X = 0;
    int Y = 0;

    friend bool operator==(const CaptionLayer&, const CaptionLayer&) = default;
};

// The layers in drawing order for a face at (X, Y). A disabled button is
// always drawn inset, with its face in the disabled colour.
std::vector<CaptionLayer> CaptionLayers(TTextStyle style, TShadeType shade, bool enabled, const CaptionColors& colors,
                                        int X, int Y);

struct CaptionLook {
    TJustification Justification = jCenter;
    TTextStyle Style = tsRaised;
    TShadeType Shade = stLight;
    bool Enabled = true;
    int Shift = 0;
    CaptionColors Colors;
};

// Draws the caption into the image in the given font. Each layer is one line
// of text: the caption with its ampersands shown as underlines, clipped to the
// box that just holds the plain caption. An empty caption draws nothing.
void DrawCaption(QImage& image, const QFont& font, const QString& caption, const QString& plainCaption,
                 const CaptionLook& look, const QPalette& palette);
