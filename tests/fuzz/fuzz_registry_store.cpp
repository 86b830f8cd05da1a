// The registry store file: any bytes are read or refused as damaged, and what
// is read is written out and read back unchanged.
#include "platform/AppError.h"
#include "platform/store/RegistryStore.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

namespace {

const QString SourceName = QStringLiteral("registry.reg");

// Compares by position, so the same values in another order count as different.
bool SameValues(const RegistryKey& a, const RegistryKey& b)
{
    if (a.values().size() != b.values().size())
        return false;
    for (qsizetype i = 0; i < a.values().size(); ++i) {
        const RegistryValue& x = a.values()[i];
        const RegistryValue& y = b.values()[i];
        if (x.name != y.name || x.type != y.type)
            return false;
        // Only the member that the type uses is compared; the other is ignored.
        if (x.type == RegistryValueType::Text ? x.text != y.text : x.number != y.number)
            return false;
    }
    return true;
}

} // namespace

int FuzzRegistryStore(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    RegistryStore store;
    try {
        store = ParseRegistryStore(bytes, SourceName);
    } catch (const AppError& error) {
        // A refusal must name the source and lead up to a line; an exception of another type is
        // not caught here.
        FUZZ_CHECK(error.message().startsWith(QStringLiteral("The file ") + SourceName
                                              + QStringLiteral(" is damaged at line ")));
        return 0;
    }

    for (const RegistryKey& key : store.keys()) {
        FUZZ_CHECK(store.hasKey(key.path()));
        // Compares addresses, not contents: the lookup must return this very key, so two keys with
        // one path would fail for one of them.
        FUZZ_CHECK(store.key(key.path()) == &key);
        FUZZ_CHECK(RegistryStore::NormalizePath(key.path()) == key.path());
        for (const RegistryValue& value : key.values())
            FUZZ_CHECK(key.value(value.name) == &value);
    }

    const QByteArray written = RenderRegistryStore(store);
    RegistryStore reread;
    try {
        reread = ParseRegistryStore(written, SourceName);
    } catch (const AppError&) {
        // The text comes from RenderRegistryStore, so a refusal here is a failure, unlike for the
        // raw input above.
        FuzzCheckFailed("a written store reads back", __FILE__, __LINE__);
    }
    // The counts must match first, since the loop indexes reread up to the size of store.
    FUZZ_CHECK(reread.keys().size() == store.keys().size());
    for (qsizetype i = 0; i < store.keys().size(); ++i) {
        FUZZ_CHECK(reread.keys()[i].path() == store.keys()[i].path());
        FUZZ_CHECK(SameValues(reread.keys()[i], store.keys()[i]));
    }
    // Rendering the reread store must give the same bytes again.
    FUZZ_CHECK(RenderRegistryStore(reread) == written);
    return 0;
}
