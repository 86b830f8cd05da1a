#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The open-picture dialog's initial folder as the game has always computed it
// from the stored picture file: everything up to and including the last "\" or
// ":" ("c:" for the default "c:/1.bmp").
QString PictureDialogInitialDir(const QString& storedFile);

// Where the dialog really opens: the initial folder when it exists here, else
// the folder of the stored picture file when that exists, else the home folder.
QString PictureDialogStartFolder(const QString& initialDir, const QString& storedFile);

// Bitmaps first, as ever; PNG and JPEG pictures load too.
QString PictureDialogFilter();

// The local picture file of a drop: a single local file whose name ends as the
// dialog's filter lets through (.bmp, .png, .jpg, .jpeg, in any case); "" for
// anything else.
QString DroppedPictureFile(const QList<QUrl>& urls);
