#include "board/view/PictureLoader.h"

#include "board/game/BoardModel.h"
#include "platform/AppError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>

namespace {

// Far beyond any screen; a header claiming more is damaged or hostile, and is
// refused before a single pixel is allocated.
constexpr qint64 MaxPicturePixels = 64LL * 1024 * 1024;
constexpr int DecoderAllocationLimitMiB = 512;

QString Quoted(const QString& path)
{
    return u'"' + path + u'"';
}

[[noreturn]] void Fail(const QString& text, const QString& path)
{
    throw AppError(text.arg(Quoted(path)));
}

// Qt's bitmap decoder fills missing rows silently, so a short file is caught here:
// the pixel data that the header announces must all be in the file.
bool BitmapIsComplete(const QByteArray& head, qint64 fileSize)
{
    if (head.size() < 34)
        return false;
    const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
    const quint32 dataOffset = qFromLittleEndian<quint32>(bytes + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(bytes + 14);
    qint64 dataSize = 0;
    if (infoSize == 12) {
        const qint64 width = qFromLittleEndian<quint16>(bytes + 18);
        const qint64 height = qFromLittleEndian<quint16>(bytes + 20);
        const qint64 bitCount = qFromLittleEndian<quint16>(bytes + 24);
        dataSize = (width * bitCount + 31) / 32 * 4 * height;
    } else {
        const qint64 width = qFromLittleEndian<qint32>(bytes + 18);
        const qint64 height = qAbs(qint64(qFromLittleEndian<qint32>(bytes + 22)));
        const qint64 bitCount = qFromLittleEndian<quint16>(bytes + 28);
        // Qt may have read other dimensions than these; a header that claims more
        // pixels than a picture may have is damaged, and its size must not overflow.
        if (qAbs(width) * height > MaxPicturePixels || bitCount > 64)
            return false;
        const quint32 compression = qFromLittleEndian<quint32>(bytes + 30);
        const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
        if (uncompressed)
            dataSize = (qAbs(width) * bitCount + 31) / 32 * 4 * height;
        else if (head.size() >= 38)
            dataSize = qFromLittleEndian<quint32>(bytes + 34);
    }
    return qint64(dataOffset) + dataSize <= fileSize;
}

// Qt's JPEG decoder greys out what is missing with only a warning, so a short file
// is caught here: the last scan of the picture must be followed by its end marker.
// Markers cannot occur inside the compressed data, where a 0xFF byte is always
// followed by 0x00.
bool JpegIsComplete(const QByteArray& data)
{
    const qsizetype lastScan = data.lastIndexOf("\xFF\xDA");
    return lastScan >= 0 && data.indexOf("\xFF\xD9", lastScan) >= 0;
}

// Looks at the whole file without moving the decoder's read position: mapped where
// the file system allows it, else read through a second handle.
bool JpegFileIsComplete(QFile& file, const QString& path)
{
    if (uchar* mapped = file.map(0, file.size())) {
        const bool complete
            = JpegIsComplete(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file.size()));
        file.unmap(mapped);
        return complete;
    }
    QFile again(path);
    return again.open(QIODevice::ReadOnly) && JpegIsComplete(again.readAll());
}

// `size` scaled down to fit `limit`, keeping its proportions.
QSize Within(const QSize& size, const QSize& limit)
{
    const QSize bounds = limit.expandedTo(QSize(1, 1));
    if (size.width() <= bounds.width() && size.height() <= bounds.height())
        return size;
    return size.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage DecodePictureFile(const QString& path, const QSize& maxPixels, QSize& ownSize)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        Fail(QCoreApplication::translate("PictureLoader", "Не удается открыть файл %1"), path);
    // Told before anything opens it: opening a pipe waits for a writer that may
    // never come, and a device never ends.
    if (!info.isFile())
        Fail(QCoreApplication::translate("PictureLoader", "Файл %1 не является рисунком"), path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QCoreApplication::translate("PictureLoader", "Не удается открыть файл %1"), path);
    if (file.size() == 0)
        Fail(QCoreApplication::translate("PictureLoader", "Файл %1 пуст"), path);

    // Taken before the decoder moves the read position past the header.
    const QByteArray head = file.peek(64);

    QImageReader reader(&file);
    reader.setAllocationLimit(DecoderAllocationLimitMiB);
    const QByteArray format = reader.format();
    if (format != "bmp" && format != "png" && format != "jpeg")
        Fail(QCoreApplication::translate("PictureLoader", "Файл %1 не является рисунком"), path);

    const QSize claimed = reader.size();
    if (!claimed.isValid() || claimed.isEmpty())
        Fail(QCoreApplication::translate("PictureLoader", "Рисунок в файле %1 поврежден"), path);
    if (qint64(claimed.width()) * claimed.height() > MaxPicturePixels)
        throw AppError(QCoreApplication::translate("PictureLoader", "Рисунок в файле %1 слишком велик: %2 × %3 точек")
                           .arg(Quoted(path))
                           .arg(claimed.width())
                           .arg(claimed.height()));

    if (format == "bmp" && !BitmapIsComplete(head, file.size()))
        Fail(QCoreApplication::translate("PictureLoader", "Рисунок в файле %1 поврежден"), path);
    if (format == "jpeg" && !JpegFileIsComplete(file, path))
        Fail(QCoreApplication::translate("PictureLoader", "Рисунок в файле %1 поврежден"), path);

    QImage picture = reader.read();
    if (picture.isNull())
        Fail(QCoreApplication::translate("PictureLoader", "Рисунок в файле %1 поврежден"), path);

    ownSize = picture.size();
    const QSize kept = Within(picture.size(), maxPixels);
    if (kept != picture.size())
        picture = picture.scaled(kept, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

} // namespace

QImage LoadBuiltinPicture(int id)
{
    QImage picture;
    if (id >= 1 && id <= 4)
        picture.load(QStringLiteral(":/pictures/%1.bmp").arg(id));
    if (picture.isNull())
        throw AppError(
            QCoreApplication::translate("PictureLoader", "Рисунок %1 не найден среди ресурсов программы").arg(id));
    return picture;
}

QImage LoadPictureFile(const QString& path, const QSize& maxPictureSize)
{
    QSize ownSize;
    return DecodePictureFile(path, maxPictureSize, ownSize);
}

BoardPicture LoadBoardPicture(const QString& path, const QSize& maxPictureSize, const QSize& maxPixels)
{
    QSize ownSize;
    QImage pixels = DecodePictureFile(path, maxPixels, ownSize);
    return BoardPicture{std::move(pixels), Within(ownSize, maxPictureSize)};
}

QSize MaxPictureSize(const QSize& availableScreen, int boardSize)
{
    const BoardGeometry empty = ComputeGeometry(0, 0, std::max(boardSize, 1));
    return QSize(std::max(availableScreen.width() - empty.WindowWidth, 1),
                 std::max(availableScreen.height() - empty.WindowHeight, 1));
}
