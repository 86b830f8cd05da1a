/*
 * Keeps a table in a file as a 32-byte header followed by the raw bytes, and hands it back only if
 * header and contents both check out. Reading goes from cheap to costly: the file's size, then the
 * header, then the checksum over the whole table, so a wrong size or kind ends the read before the
 * table's memory is taken. Each failed check gives an empty result instead of an error.
 */
#include "board/solver/TableCache.h"

#include "platform/store/AtomicFile.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

constexpr char Mark[8] = {'P', 'E', 'L', 'M', 'T', 'A', 'B', 'L'};
// 32 bytes: mark at 0, version at 8, board size at 12, table length at 16, checksum at 24. Header
// and LengthAndChecksum spell out these offsets separately and must change together.
constexpr int HeaderSize = 8 + 4 + 4 + 8 + 8;

// FNV-1a: enough to tell a damaged or cut cache file from a good one.
std::uint64_t Checksum(const char* bytes, qint64 size)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (qint64 i = 0; i < size; ++i) {
        // char may be signed; without the cast a byte such as 0x80 would be sign-extended and flip
        // the hash's upper bits too.
        hash ^= std::uint8_t(bytes[i]);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

QByteArray Header(const TableKind& kind, const QByteArray& table)
{
    QByteArray header(HeaderSize, '\0');
    char* at = header.data();
    std::memcpy(at, Mark, 8);
    qToLittleEndian<std::uint32_t>(kind.version, at + 8);
    qToLittleEndian<std::uint32_t>(kind.boardSize, at + 12);
    qToLittleEndian<std::uint64_t>(std::uint64_t(table.size()), at + 16);
    qToLittleEndian<std::uint64_t>(Checksum(table.constData(), table.size()), at + 24);
    return header;
}

// The table's length and checksum when the header is one of `kind`.
std::optional<std::pair<std::uint64_t, std::uint64_t>> LengthAndChecksum(const TableKind& kind, const char* at)
{
    if (std::memcmp(at, Mark, 8) != 0 || qFromLittleEndian<std::uint32_t>(at + 8) != kind.version
        || qFromLittleEndian<std::uint32_t>(at + 12) != kind.boardSize)
        return std::nullopt;
    return std::pair(qFromLittleEndian<std::uint64_t>(at + 16), qFromLittleEndian<std::uint64_t>(at + 24));
}

} // namespace

std::optional<QByteArray> ReadCachedTable(const QString& path, const TableKind& kind, qint64 expectedLength)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != HeaderSize + expectedLength)
        return std::nullopt;
    const QByteArray head = file.read(HeaderSize);
    if (head.size() != HeaderSize)
        return std::nullopt;
    const auto header = LengthAndChecksum(kind, head.constData());
    if (!header || header->first != std::uint64_t(expectedLength))
        return std::nullopt;
    QByteArray table(expectedLength, Qt::Uninitialized);
    if (file.read(table.data(), expectedLength) != expectedLength
        || Checksum(table.constData(), expectedLength) != header->second)
        return std::nullopt;
    return table;
}

void WriteCachedTable(const QString& path, const TableKind& kind, const QByteArray& table)
{
    WriteFileAtomically(path, Header(kind, table) + table);
}
