#pragma once

#include <QImage>

// A picture with detail everywhere, like a photograph, so nothing is cheaper than
// it would be in play.
inline QImage BusyPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 7 + y) & 0xFF, (y * 5 + x / 3) & 0xFF, (x ^ y) & 0xFF);
    }
    return picture;
}

// The full-HD desktop less a panel: where the 4000×3000 file must fit.
inline const QSize AvailableScreen(1920, 1040);
