// ReadTextSection on a text file of any bytes.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "util/TextUtils.h"

int FuzzReadTextSection(const uint8_t* data, size_t size)
{
    FuzzFields fields(data, size);
    const QByteArray section = fields.Next();
    const QByteArray contents = fields.Rest();
    const QString path = WriteScratchFile(QStringLiteral("section.txt"), contents);

    // The target is not cleared first.
    const QByteArray earlier("line read before");
    QList<QByteArray> target{earlier};
    ReadTextSection(path, section, target);
    FUZZ_CHECK(!target.isEmpty() && target.front() == earlier);
    target.removeFirst();

    const QByteArray header = '[' + section + ']';
    const qsizetype headerAt = contents.indexOf(header);
    if (headerAt < 0 || section.contains('\r') || section.contains('\n')) {
        FUZZ_CHECK(target.isEmpty());
        return 0;
    }

    // The lines come from the file unchanged and in their order, after the header.
    qsizetype from = headerAt + header.size();
    for (const QByteArray& line : target) {
        FUZZ_CHECK(!line.isEmpty());
        FUZZ_CHECK(!line.startsWith('[') && !line.endsWith(']'));
        FUZZ_CHECK(!line.contains('\r') && !line.contains('\n'));
        const qsizetype at = contents.indexOf(line, from);
        FUZZ_CHECK(at >= from);
        from = at + line.size();
    }

    // Reading again appends the same lines again.
    QList<QByteArray> second;
    ReadTextSection(path, section, second);
    FUZZ_CHECK(second == target);
    return 0;
}
