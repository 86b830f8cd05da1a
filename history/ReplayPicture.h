#pragma once

#include "scores/journal/JournalGame.h"

#include <QImage>
#include <QSize>
#include <QString>

// The picture a replay shows: the game's own when it is still there and still
// the same, else numbered tiles, with the reason in the player's language.
struct ReplayPicture {
    QImage image;
    // Why the tiles are numbered, or empty.
    QString note;
};
ReplayPicture PictureOfGame(const JournalGame& game, const QSize& maxPictureSize);

// A picture of `size` × `size` tiles, each showing its home number (1 to N²,
// row by row), for a board whose picture is gone.
QImage NumberedTilesPicture(int size);
