// SplitURL on any address.
#include "banner/SplitUrl.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

int FuzzSplitUrl(const uint8_t* data, size_t size)
{
    const QString address = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const TUrlParts parts = SplitURL(address);

    const QString scheme = QStringLiteral("http://");
    const bool hasScheme = address.startsWith(scheme, Qt::CaseInsensitive);
    const QString rest = hasScheme ? address.mid(scheme.size()) : address;

    FUZZ_CHECK(!parts.Host.contains(u'/'));
    if (rest.contains(u'/')) {
        FUZZ_CHECK(parts.Path.startsWith(u'/'));
        FUZZ_CHECK(parts.Host + parts.Path == rest);
    } else {
        FUZZ_CHECK(parts.Host.isEmpty());
        FUZZ_CHECK(parts.Path == rest);
    }

    // The scheme is recognised in any letter case, and an address without it
    // splits the same way.
    if (hasScheme) {
        const TUrlParts upper = SplitURL(scheme.toUpper() + rest);
        FUZZ_CHECK(upper.Host == parts.Host && upper.Path == parts.Path);
        if (!rest.startsWith(scheme, Qt::CaseInsensitive)) {
            const TUrlParts bare = SplitURL(rest);
            FUZZ_CHECK(bare.Host == parts.Host && bare.Path == parts.Path);
        }
    }
    return 0;
}
