// A picture file of any bytes, mostly bitmaps, PNGs and JPEGs whose headers lie:
// it loads within the size asked for, or is refused with the loader's message.
#include "board/view/PictureLoader.h"
#include "platform/AppError.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

namespace {

// Small, so that most pictures that load are scaled down too.
const QSize MaxSize(320, 240);

} // namespace

int FuzzPicture(const uint8_t* data, size_t size)
{
    EnsureCoreApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // No suffix: the loader must tell the format from the content alone.
    const QString path = WriteScratchFile(QStringLiteral("picture"), bytes);
    try {
        const QImage picture = LoadPictureFile(path, MaxSize);
        FUZZ_CHECK(!picture.isNull());
        FUZZ_CHECK(picture.width() >= 1 && picture.width() <= MaxSize.width());
        FUZZ_CHECK(picture.height() >= 1 && picture.height() <= MaxSize.height());
    } catch (const AppError& error) {
        FUZZ_CHECK(error.message().contains(path));
    }
    return 0;
}
