/*
 * Works out which folder the open-picture dialog starts in and which file types it offers, and
 * applies the same types to files dropped on the window. The folder is found in two steps: one
 * cuts it from the stored path as text, the other checks it against the disk.
 */
#include "pictures/PictureDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString PictureDialogInitialDir(const QString& storedFile)
{
    // Forward slashes do not count: "C:\Pics\a.bmp" gives max(7, 1) and so "C:\Pics\", while a
    // path with neither character gives -1 and an empty string.
    const qsizetype last
        = std::max(storedFile.lastIndexOf(QLatin1Char('\\')), storedFile.lastIndexOf(QLatin1Char(':')));
    return storedFile.left(last + 1);
}

QString PictureDialogStartFolder(const QString& initialDir, const QString& storedFile)
{
    if (!initialDir.isEmpty() && QFileInfo(initialDir).isDir())
        return initialDir;
    if (!storedFile.isEmpty()) {
        const QFileInfo stored(storedFile);
        if (stored.absoluteDir().exists())
            return stored.absolutePath();
    }
    return QDir::homePath();
}

QString PictureDialogFilter()
{
    return QCoreApplication::translate("PictureDialog", "Bitmaps (*.bmp);;PNG (*.png);;JPEG (*.jpg *.jpeg)");
}

QString DroppedPictureFile(const QList<QUrl>& urls)
{
    if (urls.size() != 1 || !urls[0].isLocalFile())
        return {};
    const QString file = urls[0].toLocalFile();
    // Must match the extensions in PictureDialogFilter. Only the name is checked, not the file's
    // content.
    static const QStringList suffixes
        = {QStringLiteral("bmp"), QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg")};
    return suffixes.contains(QFileInfo(file).suffix(), Qt::CaseInsensitive) ? file : QString();
}
