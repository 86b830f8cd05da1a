/*
 * Picks the image a replay board is drawn from and falls back to tiles with numbers when the
 * player's own picture file cannot serve. PictureOfGame tries the built-in number, then the file's
 * existence, then its hash, and loads the file last. The fallbacks go through Numbered, which
 * pairs the drawn tiles with a note saying what happened.
 */
#include "history/ReplayPicture.h"

#include "board/game/BoardModel.h"
#include "board/view/PictureLoader.h"
#include "platform/AppError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace {

ReplayPicture Numbered(const JournalGame& game, const QString& note)
{
    return {NumberedTilesPicture(game.size), note};
}

} // namespace

ReplayPicture PictureOfGame(const JournalGame& game, const QSize& maxPictureSize)
{
    try {
        if (game.pictureNumber)
            return {LoadBuiltinPicture(*game.pictureNumber), QString()};
        const QString shown = QDir::toNativeSeparators(game.picturePath);
        if (!QFileInfo(game.picturePath).isFile())
            return Numbered(
                game,
                QCoreApplication::translate("ReplayPicture", "Файла рисунка %1 больше нет: плитки пронумерованы.")
                    .arg(shown));
        // The same path may hold another image by now, so the content is compared with the hash
        // kept in the game.
        if (PictureFileSha256(game.picturePath) != game.pictureSha256)
            return Numbered(game,
                            QCoreApplication::translate("ReplayPicture",
                                                        "Файл рисунка %1 изменился после игры: плитки "
                                                        "пронумерованы.")
                                .arg(shown));
        return {LoadPictureFile(game.picturePath, maxPictureSize), QString()};
    } catch (const AppError& error) {
        // An AppError from loading or hashing ends here too, its message becoming the note.
        return Numbered(game,
                        QCoreApplication::translate("ReplayPicture", "%1: плитки пронумерованы.").arg(error.message()));
    }
}

QImage NumberedTilesPicture(int size)
{
    constexpr int TileSide = 48;
    // At least 240 pixels a side: size 4 gives 192 and is raised to 240, size 6 gives 288.
    const int side = std::max(240, TileSide * size);
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(0xf0, 0xe6, 0xc8));
    const BoardGeometry g = ComputeGeometry(side, side, size);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(std::max(10, g.TileHeight * 2 / 5));
    font.setBold(true);
    painter.setFont(font);
    for (int cell = 0; cell < size * size; ++cell) {
        // At size 4, cell 6 lies in column 2 of row 1 and shows 7.
        const QRect tile(g.TileWidth * (cell % size), g.TileHeight * (cell / size), g.TileWidth, g.TileHeight);
        painter.setPen(QColor(0x8a, 0x6d, 0x3b));
        painter.drawRect(tile.adjusted(0, 0, -1, -1));
        painter.setPen(QColor(0x3a, 0x2a, 0x10));
        painter.drawText(tile, Qt::AlignCenter, QString::number(cell + 1));
    }
    return image;
}
