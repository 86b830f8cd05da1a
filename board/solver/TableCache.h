#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// The solver's table files in the cache folder: a header (a mark, the format's
// version, the board size, the table's length and a checksum) before the table's
// bytes, so that a damaged, cut or foreign file is noticed and the table built
// anew instead of trusted.
struct TableKind {
    std::uint32_t version;
    std::uint32_t boardSize;
};

// The table in the file at `path`, or nothing when it is missing or fails a check
// (`expectedLength` too). Read without a second copy of the table in memory.
std::optional<QByteArray> ReadCachedTable(const QString& path, const TableKind& kind, qint64 expectedLength);
// A cache that cannot be written only costs the next start the build again.
void WriteCachedTable(const QString& path, const TableKind& kind, const QByteArray& table);
