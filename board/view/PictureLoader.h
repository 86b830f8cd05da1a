#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Built-in picture 1..4, compiled into the program. Throws AppError for any other id.
QImage LoadBuiltinPicture(int id);

// A picture file (Windows bitmap, PNG or JPEG, told apart by content). Throws
// AppError with the loader's message when the file is missing, unreadable, empty,
// not a picture, damaged or truncated, or claims more pixels than the game will
// ever hold. Only a regular file, links followed, is opened: a folder, pipe,
// device or socket is refused as no picture. A picture larger than maxPictureSize is scaled down to fit it,
// keeping its aspect ratio.
QImage LoadPictureFile(const QString& path, const QSize& maxPictureSize);

// A picture file as the board uses it: its pixels, kept at no more than
// maxPixels (the screen's whole size in device pixels, so that a board filling
// the screen draws from real pixels), and the size the board's first window
// shows it at: the file's own, scaled down to fit maxPictureSize. Fails as
// LoadPictureFile.
struct BoardPicture {
    QImage pixels;
    QSize size;
};
BoardPicture LoadBoardPicture(const QString& path, const QSize& maxPictureSize, const QSize& maxPixels);

// The largest picture whose main window at boardSize still fits availableScreen
// (the window's outer size grows by 2·N + 58 across and 2·N + 129 down).
QSize MaxPictureSize(const QSize& availableScreen, int boardSize);
