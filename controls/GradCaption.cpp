/*
 * Turns a caption with ampersand markers into text painted on a button, and decides whether a
 * typed character triggers it. DrawCaption measures the plain caption, gets the face position from
 * PlaceCaption, has CaptionLayers expand it into offset coloured copies, and paints those in list
 * order. Both forms of the caption passed in must match, since the plain one sets the measurements
 * while the marked one is drawn. BuildPlainCaption and HotKeyOf step over ampersand pairs in the
 * same way, so the text shown and the key matched agree.
 */
#include "controls/GradCaption.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr QChar Ampersand = u'&';

QChar FoldLatin(QChar c)
{
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() - u'A' + u'a') : c;
}

} // namespace

QString BuildPlainCaption(const QString& caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The character after the ampersand is copied without being examined, so "R&&D &x" becomes
        // "R&D x".
        if (caption[i] == Ampersand && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return plain;
}

QChar HotKeyOf(const QString& caption)
{
    QChar hotKey;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != Ampersand || i + 1 == caption.size())
            continue;
        // Moving past the second character of the pair keeps it from starting a new one, so in
        // "&&x" the x is not an accelerator.
        ++i;
        if (caption[i] != Ampersand)
            hotKey = caption[i];
    }
    return hotKey;
}

bool IsAccel(QChar typed, const QString& caption)
{
    const QChar hotKey = HotKeyOf(caption);
    // Without the null test, a null typed character would match a caption that has no accelerator.
    return !hotKey.isNull() && FoldLatin(hotKey) == FoldLatin(typed);
}

CaptionPlacement PlaceCaption(TJustification justification, int W, int H, int TW, int TH, int p)
{
    CaptionPlacement placement;
    placement.Y = (H - TH) / 2 + p;
    switch (justification) {
    case jLeft:
        placement.X = 2 + p;
        placement.Align = Qt::AlignLeft;
        break;
    case jCenter:
        // With W = 405 and TW = 60 the face starts at 172, or at 173 while pressed.
        placement.X = (W - TW) / 2 + p;
        placement.Align = Qt::AlignHCenter;
        break;
    case jRight:
        placement.X = W - TW - 2 + p;
        placement.Align = Qt::AlignRight;
        break;
    }
    return placement;
}

std::vector<CaptionLayer> CaptionLayers(TTextStyle style, TShadeType shade, bool enabled, const CaptionColors& colors,
                                        int X, int Y)
{
    const bool heavy = shade == stHeavy;
    if (!enabled)
        style = tsInset;
    std::vector<CaptionLayer> layers;
    switch (style) {
    case tsNormal:
        layers.push_back({colors.Face, X, Y});
        break;
    case tsRaised:
        layers.push_back({colors.Hilite, X - 1, Y - 1});
        if (heavy)
            layers.push_back({colors.Shadow, X + 1, Y + 1});
        // The face goes last so that it covers the offset copies, leaving them visible only around
        // its edges.
        layers.push_back({colors.Face, X, Y});
        break;
    case tsInset:
        if (heavy)
            layers.push_back({colors.Shadow, X - 1, Y - 1});
        layers.push_back({colors.Hilite, X + 1, Y + 1});
        layers.push_back({enabled ? colors.Face : colors.Disabled, X, Y});
        break;
    }
    return layers;
}

void DrawCaption(QImage& image, const QFont& font, const QString& caption, const QString& plainCaption,
                 const CaptionLook& look, const QPalette& palette)
{
    if (caption.isEmpty())
        return;
    QPainter painter(&image);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    const int TW = metrics.horizontalAdvance(plainCaption);
    const int TH = metrics.height();
    const CaptionPlacement placement
        = PlaceCaption(look.Justification, image.width(), image.height(), TW, TH, look.Shift);
    // The box is measured on the plain caption taken literally: measuring it
    // with ampersand handling would lose the width of a doubled ampersand and
    // clip the end of the caption.
    const QSize box(TW, metrics.size(0, plainCaption).height());
    const int flags = static_cast<int>(placement.Align) | Qt::AlignTop | Qt::TextShowMnemonic;
    for (const CaptionLayer& layer :
         CaptionLayers(look.Style, look.Shade, look.Enabled, look.Colors, placement.X, placement.Y)) {
        painter.setPen(ResolveColor(layer.Color, palette));
        painter.drawText(QRect(QPoint(layer.X, layer.Y), box), flags, caption);
    }
}
