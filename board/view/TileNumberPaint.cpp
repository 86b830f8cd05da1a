#include "board/view/TileNumberPaint.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The keyboard cursor's frame takes the outer three pixels of a tile.
constexpr int Inset = 3;
const QColor Digits(16, 16, 16);
const QColor Outline(250, 250, 250);

// A font as high as a third of the tile's width, or near half its height on a
// flat tile, narrowed until two digits fit in about half its width; never so
// small that the digits stop being digits.
QFont NumberFont(QSize tile)
{
    QFont font;
    font.setBold(true);
    int pixels = std::max(7, std::min(tile.width() * 3 / 10, tile.height() * 45 / 100));
    const qreal room = std::max(1, tile.width() - 2 * Inset) * 0.55;
    for (; pixels > 7; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).horizontalAdvance(QStringLiteral("88")) <= room)
            break;
    }
    font.setPixelSize(pixels);
    return font;
}

} // namespace

void TileNumberPaint::Paint(QPainter& painter, const QRect& tile, int number) const
{
    if (tile.width() <= 2 * Inset || tile.height() <= 2 * Inset)
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QImage& stamp = Stamp(number, tile.size(), ratio);
    const QRect room = tile.adjusted(Inset, Inset, -Inset, -Inset);
    const QSizeF size = stamp.deviceIndependentSize();
    if (size.width() <= room.width() && size.height() <= room.height()) {
        painter.drawImage(room.topLeft(), stamp);
        return;
    }
    // A tile too small for its number shows what fits of it, never more than the tile.
    painter.save();
    painter.setClipRect(room, Qt::IntersectClip);
    painter.drawImage(room.topLeft(), stamp);
    painter.restore();
}

const QImage& TileNumberPaint::Stamp(int number, QSize tile, qreal ratio) const
{
    if (tile != tileSize_ || ratio != ratio_) {
        stamps_.clear();
        tileSize_ = tile;
        ratio_ = ratio;
    }
    auto found = stamps_.find(number);
    if (found != stamps_.end())
        return *found;

    const QFont font = NumberFont(tile);
    const QString text = QString::number(number);
    const QFontMetricsF metrics(font);
    const qreal outline = std::max(1.5, font.pixelSize() / 7.0);
    const QSizeF size(metrics.horizontalAdvance(text) + 2 * outline,
                      metrics.ascent() + metrics.descent() * 0.3 + 2 * outline);
    QImage stamp(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    stamp.setDevicePixelRatio(ratio);
    stamp.fill(Qt::transparent);
    {
        QPainter painter(&stamp);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addText(QPointF(outline, outline + metrics.ascent()), font, text);
        painter.strokePath(path, QPen(Outline, 2 * outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(path, Digits);
    }
    return *stamps_.insert(number, stamp);
}
