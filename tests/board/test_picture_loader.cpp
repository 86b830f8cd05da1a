/*
 * Checks how picture files become images for the board: which files are refused, which formats are
 * read, and how far a picture is scaled down. Test pictures are painted and encoded in memory,
 * written into one temporary directory that the tests share, and read back by path through
 * LoadPictureFile or LoadBoardPicture. Qt Test runs the slots in the order they are declared, and
 * fills a table from the slot ending in _data before running its partner once per row. Since the
 * directory outlives each test, a file name used by one test is still there for the next.
 */
#include "board/game/BoardModel.h"
#include "board/view/PictureLoader.h"
#include "platform/AppError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

namespace {

// Paints squares of 10 by 10 pixels in two colours: pixel (5, 5) gives 0 + 0, even, so blue, while
// (15, 5) gives 1 + 0, odd, so red. With two colours, a palette format can hold the picture
// without loss, which the exact comparisons rely on.
QImage Striped(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    // Painted as RGB32 whatever format is asked for, because setPixel takes a colour there but a
    // palette index in an indexed image. The conversion comes last.
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, ((x / 10 + y / 10) % 2) ? qRgb(200, 40, 40) : qRgb(40, 40, 200));
    }
    return picture.convertToFormat(format);
}

QByteArray Encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// A bitmap header with the claimed size and no pixels after it.
QByteArray BitmapHeader(qint32 width, qint32 height, quint16 bitCount)
{
    // A bitmap file header of 14 bytes and an info header of 40 make 54. Fields not set below stay
    // zero, which for the compression field means plain pixels.
    QByteArray bytes(54, '\0');
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    data[0] = 'B';
    data[1] = 'M';
    qToLittleEndian<quint32>(54, data + 2);
    qToLittleEndian<quint32>(54, data + 10);
    qToLittleEndian<quint32>(40, data + 14);
    qToLittleEndian<qint32>(width, data + 18);
    qToLittleEndian<qint32>(height, data + 22);
    qToLittleEndian<quint16>(1, data + 26);
    qToLittleEndian<quint16>(bitCount, data + 28);
    // The filler gives a reader something to find after the header, but far less than a large
    // claim needs: 8000 x 8000 at 24 bits would take 192,000,000 bytes.
    return bytes + QByteArray(64, '\x55');
}

} // namespace

class TestPictureLoader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void badFilesAreErrors_data();
    void badFilesAreErrors();
    void missingFileIsAnError();
    void onlyRegularFilesAreOpened_data();
    void onlyRegularFilesAreOpened();
    void linkToAPictureLoads();
    void readsBitmapsPngAndJpeg_data();
    void readsBitmapsPngAndJpeg();
    void scalesDownKeepingTheAspectRatio_data();
    void scalesDownKeepingTheAspectRatio();
    void keepsThePixelsTheScreenCanShow_data();
    void keepsThePixelsTheScreenCanShow();
    void maxPictureSizeFillsTheScreen_data();
    void maxPictureSizeFillsTheScreen();

private:
    QString Write(const QString& name, const QByteArray& bytes);
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir dir_;
};

// A failure here makes Qt Test skip the other tests, which could not write their files.
void TestPictureLoader::initTestCase()
{
    QVERIFY(dir_.isValid());
}

// Opening for writing empties an existing file, so rows may reuse a name. The file is closed on
// return, before the caller hands the path to the loader. Failure ends the program through qFatal
// because QVERIFY returns without a value and cannot be used in a function that returns a string.
QString TestPictureLoader::Write(const QString& name, const QByteArray& bytes)
{
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestPictureLoader::badFilesAreErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray bmp8 = Encoded(Striped(300, 200, QImage::Format_Indexed8), "BMP");
    const QByteArray bmp24 = Encoded(Striped(300, 200, QImage::Format_RGB888), "BMP");
    const QByteArray png = Encoded(Striped(300, 200), "PNG");
    const QByteArray jpeg = Encoded(Striped(300, 200), "JPEG");
    QTest::newRow("empty") << "empty.bmp" << QByteArray();
    QTest::newRow("text") << "text.bmp" << QByteArray("This is not a picture at all.\n");
    QTest::newRow("bitmap signature only") << "bm.bmp" << QByteArray("BM");
    QTest::newRow("8-bit bitmap, truncated") << "cut8.bmp" << bmp8.left(bmp8.size() / 2);
    // The smallest possible cut: a file lacking just its last byte must be refused, not shown with
    // a damaged end.
    QTest::newRow("8-bit bitmap, one byte short") << "short8.bmp" << bmp8.left(bmp8.size() - 1);
    QTest::newRow("24-bit bitmap, truncated") << "cut24.bmp" << bmp24.left(bmp24.size() * 3 / 4);
    QTest::newRow("bitmap cut in the header") << "head.bmp" << bmp8.left(30);
    QTest::newRow("png, truncated") << "cut.png" << png.left(png.size() / 2);
    QTest::newRow("jpeg, truncated") << "cut.jpg" << jpeg.left(jpeg.size() / 2);
    // At 24 bits this claim comes to 30,000,000,000 bytes, more than a 32-bit size can hold.
    QTest::newRow("bitmap claiming 100000x100000") << "huge.bmp" << BitmapHeader(100000, 100000, 24);
    // A negative height is legal in a bitmap and means the rows run from top to bottom, so this
    // one is refused for its size, not its sign.
    QTest::newRow("bitmap claiming 100000x100000, 8-bit") << "huge8.bmp" << BitmapHeader(100000, -100000, 8);
    QTest::newRow("bitmap claiming 8000x8000 with no pixels") << "big.bmp" << BitmapHeader(8000, 8000, 24);
    QTest::newRow("bitmap claiming 0x0") << "zero.bmp" << BitmapHeader(0, 0, 24);
    QTest::newRow("bitmap claiming a negative width") << "negative.bmp" << BitmapHeader(-50, 50, 24);
}

void TestPictureLoader::badFilesAreErrors()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = Write(name, bytes);
    try {
        // The error must be an AppError that names the file. QFAIL records the failure and
        // returns, so a picture loaded from bad bytes cannot pass.
        LoadPictureFile(path, QSize(1000, 1000));
        QFAIL("no error");
    } catch (const AppError& error) {
        QVERIFY2(error.message().contains(path), qPrintable(error.message()));
    }
}

void TestPictureLoader::missingFileIsAnError()
{
    const QString missing = dir_.filePath(QStringLiteral("missing.bmp"));
    QVERIFY_THROWS_EXCEPTION(AppError, LoadPictureFile(missing, QSize(1000, 1000)));
    QVERIFY_THROWS_EXCEPTION(AppError, LoadPictureFile(QString(), QSize(1000, 1000)));
    QVERIFY_THROWS_EXCEPTION(AppError, LoadPictureFile(dir_.path(), QSize(1000, 1000)));
    // Called once more to read the message. No QFAIL is needed, as the checks above have already
    // shown that this path throws.
    try {
        LoadPictureFile(missing, QSize(1000, 1000));
    } catch (const AppError& error) {
        QCOMPARE(error.message(), QStringLiteral("Не удается открыть файл \"%1\"").arg(missing));
    }
}

// A pipe or a device is never opened: the first would block the game until a
// writer comes, the second never ends.
void TestPictureLoader::onlyRegularFilesAreOpened_data()
{
    QTest::addColumn<QString>("path");
    const QString fifo = dir_.filePath(QStringLiteral("pipe.png"));
    // mkfifo fails on a name that exists, so a pipe already in the directory is kept.
    if (!QFileInfo::exists(fifo) && ::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
        qFatal("cannot make %s", qPrintable(fifo));
    const auto link = [this](const QString& name, const QString& target) {
        const QString path = dir_.filePath(name);
        // QFile::link does not replace an existing file, and "zero.bmp" is already there, written
        // by badFilesAreErrors. Once these links exist, no later test should pass their names to
        // Write, since opening a link for writing opens its target.
        QFile::remove(path);
        if (!QFile::link(target, path))
            qFatal("cannot link %s", qPrintable(path));
        return path;
    };
    QTest::newRow("pipe") << fifo;
    QTest::newRow("link to a pipe") << link(QStringLiteral("to-pipe.png"), fifo);
    QTest::newRow("endless device") << "/dev/zero";
    QTest::newRow("empty device") << "/dev/null";
    QTest::newRow("link to a device") << link(QStringLiteral("zero.bmp"), QStringLiteral("/dev/zero"));
    QTest::newRow("folder") << dir_.path();
}

void TestPictureLoader::onlyRegularFilesAreOpened()
{
    QFETCH(QString, path);
    try {
        LoadPictureFile(path, QSize(1000, 1000));
        QFAIL("no error");
    } catch (const AppError& error) {
        // The message carries the path as it was given, so for a link it shows the link's own name
        // and not the target's. The wording differs from the one for a missing file.
        QCOMPARE(error.message(), QStringLiteral("Файл \"%1\" не является рисунком").arg(path));
    }
}

// Counterpart of the refused links: what counts is the file a link leads to, so a link to a
// regular picture is read like the picture itself.
void TestPictureLoader::linkToAPictureLoads()
{
    const QString picture = Write(QStringLiteral("linked.png"), Encoded(Striped(40, 30), "PNG"));
    const QString link = dir_.filePath(QStringLiteral("link.png"));
    QVERIFY(QFile::link(picture, link));
    QCOMPARE(LoadPictureFile(link, QSize(1000, 1000)).size(), QSize(40, 30));
}

void TestPictureLoader::readsBitmapsPngAndJpeg_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exact");
    QTest::newRow("8-bit bitmap") << "p8.bmp" << Encoded(Striped(123, 77, QImage::Format_Indexed8), "BMP") << true;
    QTest::newRow("24-bit bitmap") << "p24.bmp" << Encoded(Striped(123, 77, QImage::Format_RGB888), "BMP") << true;
    QTest::newRow("png") << "p.png" << Encoded(Striped(123, 77), "PNG") << true;
    // JPEG is lossy, so its colours are compared with a tolerance.
    QTest::newRow("jpeg") << "p.jpg" << Encoded(Striped(123, 77), "JPEG") << false;
    // The content decides the format, not the extension.
    QTest::newRow("bitmap named .png") << "named.png" << Encoded(Striped(123, 77), "BMP") << true;
}

void TestPictureLoader::readsBitmapsPngAndJpeg()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exact);
    const QImage picture = LoadPictureFile(Write(name, bytes), QSize(1000, 1000));
    QCOMPARE(picture.size(), QSize(123, 77));
    const QImage expected = Striped(123, 77);
    // The last point is the bottom right corner of the 123 x 77 picture. At 24 bits a row has 369
    // bytes padded to 372, so a reader that ignored the padding would go wrong by there.
    for (const QPoint p : {QPoint(5, 5), QPoint(15, 5), QPoint(55, 45), QPoint(122, 76)}) {
        const QColor got = picture.pixelColor(p);
        const QColor want = expected.pixelColor(p);
        if (exact) {
            QCOMPARE(got, want);
        } else {
            // The two colours differ by 160 in red and in blue, so a tolerance of 40 still tells
            // them apart. Green is 40 in both and would prove nothing.
            QVERIFY(qAbs(got.red() - want.red()) < 40);
            QVERIFY(qAbs(got.blue() - want.blue()) < 40);
        }
    }
}

void TestPictureLoader::scalesDownKeepingTheAspectRatio_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("limit");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("wide") << QSize(1200, 900) << QSize(800, 700) << QSize(800, 600);
    QTest::newRow("tall") << QSize(500, 2000) << QSize(800, 700) << QSize(175, 700);
    // The height sets the scale: 4000 * 893 / 3000 is 1190.67, and the expected width is 1190,
    // rounded down.
    QTest::newRow("4000x3000 on a full-HD screen") << QSize(4000, 3000) << QSize(1844, 893) << QSize(1190, 893);
    // A picture within the limit is never enlarged.
    QTest::newRow("fits already") << QSize(300, 200) << QSize(800, 700) << QSize(300, 200);
    QTest::newRow("exactly the limit") << QSize(800, 700) << QSize(800, 700) << QSize(800, 700);
}

void TestPictureLoader::scalesDownKeepingTheAspectRatio()
{
    QFETCH(QSize, size);
    QFETCH(QSize, limit);
    QFETCH(QSize, expected);
    const QString path = Write(QStringLiteral("large.bmp"), Encoded(Striped(size.width(), size.height()), "BMP"));
    const QImage picture = LoadPictureFile(path, limit);
    QCOMPARE(picture.size(), expected);
}

// The board's first window shows the picture fitted to the free screen; its
// pixels are kept up to the screen's whole size in device pixels, for a board
// that fills the screen, and never beyond the file's own.
void TestPictureLoader::keepsThePixelsTheScreenCanShow_data()
{
    QTest::addColumn<QSize>("file");
    QTest::addColumn<QSize>("screenPixels");
    QTest::addColumn<QSize>("keptPixels");
    QTest::addColumn<QSize>("shownSize");
    // The first window of any level fits a full-HD screen's free area with a
    // picture of up to 1834 × 883.
    QTest::newRow("4000x3000 on a full-HD screen")
        << QSize(4000, 3000) << QSize(1920, 1080) << QSize(1440, 1080) << QSize(1177, 883);
    // At 200 % this screen has the same 1920 x 1080 logical size as the one above, so the shown
    // size stays 1177 x 883 while the kept pixels double in each direction.
    QTest::newRow("4000x3000 on a 4K screen at 200 %")
        << QSize(4000, 3000) << QSize(3840, 2160) << QSize(2880, 2160) << QSize(1177, 883);
    QTest::newRow("smaller than the screen: all of it")
        << QSize(1200, 1000) << QSize(1920, 1080) << QSize(1200, 1000) << QSize(1059, 883);
    QTest::newRow("small: as it is") << QSize(300, 200) << QSize(1920, 1080) << QSize(300, 200) << QSize(300, 200);
}

void TestPictureLoader::keepsThePixelsTheScreenCanShow()
{
    QFETCH(QSize, file);
    QFETCH(QSize, screenPixels);
    QFETCH(QSize, keptPixels);
    QFETCH(QSize, shownSize);
    const QString path = Write(QStringLiteral("photo.png"), Encoded(Striped(file.width(), file.height()), "PNG"));
    // The free area is in logical pixels, the last argument in device pixels. Level 14 leaves the
    // least room for the picture: 1834 x 883, against 1844 x 893 at level 9.
    const BoardPicture picture = LoadBoardPicture(path, MaxPictureSize(QSize(1920, 1040), 14), screenPixels);
    QCOMPARE(picture.pixels.size(), keptPixels);
    QCOMPARE(picture.size, shownSize);
}

void TestPictureLoader::maxPictureSizeFillsTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("n");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("full HD at 9x9") << QSize(1920, 1040) << 9 << QSize(1844, 893);
    QTest::newRow("full HD at 3x3") << QSize(1920, 1040) << 3 << QSize(1856, 905);
    // With no room left for a picture the result stops at 1 x 1 instead of reaching zero or less.
    QTest::newRow("tiny screen") << QSize(40, 40) << 9 << QSize(1, 1);
}

void TestPictureLoader::maxPictureSizeFillsTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, n);
    QFETCH(QSize, expected);
    const QSize max = MaxPictureSize(screen, n);
    QCOMPARE(max, expected);
    // Feeds the size back through ComputeGeometry, whose window must come out exactly as large as
    // the screen. A result held at 1 x 1 is left out, because its window need not match.
    if (max.width() > 1) {
        const BoardGeometry g = ComputeGeometry(max.width(), max.height(), n);
        QCOMPARE(g.WindowWidth, screen.width());
        QCOMPARE(g.WindowHeight, screen.height());
    }
}

QTEST_MAIN(TestPictureLoader)
#include "test_picture_loader.moc"
