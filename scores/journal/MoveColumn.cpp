/*
 * Packs a game's timed moves into a compact byte string and unpacks them again. After a version
 * byte, each move is a time delta, a byte of kind and source, a line byte and a cell count.
 * Encoder and decoder must keep the same field order, and decoding yields the whole list or
 * nothing.
 */
#include "scores/journal/MoveColumn.h"

#include <algorithm>
#include <climits>

namespace {

constexpr char ColumnVersion = 1;
// Seven bits a byte: ten bytes hold any 64-bit number.
constexpr int MaxNumberBytes = 10;

// Low seven bits go first, and a set high bit means more follow: 300 becomes 0xAC 0x02.
void PutNumber(QByteArray& out, std::uint64_t value)
{
    while (value >= 0x80) {
        out.append(char(0x80 | (value & 0x7f)));
        value >>= 7;
    }
    out.append(char(value));
}

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}

    bool AtEnd() const { return position_ >= bytes_.size(); }

    std::optional<std::uint8_t> Byte()
    {
        if (AtEnd())
            return std::nullopt;
        return std::uint8_t(bytes_[position_++]);
    }

    std::optional<std::uint64_t> Number()
    {
        std::uint64_t value = 0;
        for (int index = 0; index < MaxNumberBytes; ++index) {
            const std::optional<std::uint8_t> byte = Byte();
            if (!byte)
                return std::nullopt;
            value |= std::uint64_t(*byte & 0x7f) << (7 * index);
            if (!(*byte & 0x80))
                return value;
        }
        // Ten bytes that all announce another are malformed; the limit also keeps the shift below
        // 64.
        return std::nullopt;
    }

private:
    const QByteArray& bytes_;
    qsizetype position_ = 0;
};

} // namespace

QByteArray EncodeMoves(const QList<TimedMove>& moves)
{
    QByteArray out;
    if (moves.isEmpty())
        return out;
    out.reserve(1 + moves.size() * 5);
    out.append(ColumnVersion);
    std::int64_t previous = 0;
    for (const TimedMove& timed : moves) {
        // A time that runs backwards becomes delta 0: 1000, 900, 1200 are stored as 1000, 0, 200
        // and read back as 1000, 1000, 1200.
        PutNumber(out, std::uint64_t(std::max<std::int64_t>(0, timed.atMs - previous)));
        previous = std::max(previous, timed.atMs);
        // Kind takes the low two bits: kind 1 with source 2 gives 9.
        out.append(char(int(timed.move.kind) | (int(timed.source) << 2)));
        out.append(char(timed.move.line));
        PutNumber(out, std::uint64_t(timed.move.cells));
    }
    return out;
}

std::optional<QList<TimedMove>> DecodeMoves(const QByteArray& column)
{
    QList<TimedMove> moves;
    if (column.isEmpty())
        return moves;
    Reader reader(column);
    if (reader.Byte() != std::uint8_t(ColumnVersion))
        return std::nullopt;
    std::int64_t at = 0;
    while (!reader.AtEnd()) {
        const std::optional<std::uint64_t> delta = reader.Number();
        const std::optional<std::uint8_t> what = reader.Byte();
        const std::optional<std::uint8_t> line = reader.Byte();
        const std::optional<std::uint64_t> cells = reader.Number();
        // Missing fields are ruled out before any is dereferenced, and comparing with the room
        // left keeps the sum from overflowing.
        if (!delta || !what || !line || !cells || *delta > std::uint64_t(INT64_MAX - at)
            || (*what >> 2) >= MoveSourceCount || *line >= MaxBoardSize || *cells < 1 || *cells > INT32_MAX)
            return std::nullopt;
        at += std::int64_t(*delta);
        moves.append({at, Move{ShiftKind(*what & 3), int(*line), int(*cells)}, MoveSource(*what >> 2)});
    }
    return moves;
}
