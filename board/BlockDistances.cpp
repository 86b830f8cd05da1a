#include "board/BlockDistances.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>

namespace {

constexpr int MaxTiles = 4;
constexpr std::uint8_t Unseen = 0xFF;

struct Arrangement {
    int tiles;
    std::array<int, MaxTiles> cell{};
    std::array<qint64, MaxTiles> weight{};
};

// For each cell: its row and column, and the cell a tile there goes to with each
// one-cell shift of its row (right, left) and of its column (down, up).
struct CellMoves {
    std::array<std::vector<int>, 2> line;
    std::array<std::array<std::vector<int>, 2>, 2> to;

    explicit CellMoves(int n)
    {
        for (auto& each : line)
            each.resize(size_t(n * n));
        for (auto& axis : to)
            for (auto& way : axis)
                way.resize(size_t(n * n));
        for (int cell = 0; cell < n * n; ++cell) {
            const int r = cell / n;
            const int c = cell % n;
            line[0][size_t(cell)] = r;
            line[1][size_t(cell)] = c;
            to[0][0][size_t(cell)] = r * n + (c + 1) % n;
            to[0][1][size_t(cell)] = r * n + (c + n - 1) % n;
            to[1][0][size_t(cell)] = ((r + 1) % n) * n + c;
            to[1][1][size_t(cell)] = ((r + n - 1) % n) * n + c;
        }
    }
};

// Marks the arrangements one shift from `at` (index `index`) that no earlier
// layer reached with `depth`. Only the lines that hold a tile of the block
// change anything; a line holding several is turned once.
qint64 Spread(const CellMoves& moves, const Arrangement& at, qint64 index, std::uint8_t depth,
              std::uint8_t* distance)
{
    qint64 reached = 0;
    for (int axis = 0; axis < 2; ++axis) {
        std::array<int, MaxTiles> line{};
        for (int i = 0; i < at.tiles; ++i)
            line[size_t(i)] = moves.line[size_t(axis)][size_t(at.cell[size_t(i)])];
        for (int i = 0; i < at.tiles; ++i) {
            bool turned = false;
            for (int j = 0; j < i; ++j)
                turned = turned || line[size_t(j)] == line[size_t(i)];
            if (turned)
                continue;
            for (const auto& to : moves.to[size_t(axis)]) {
                qint64 next = index;
                for (int j = 0; j < at.tiles; ++j) {
                    if (line[size_t(j)] == line[size_t(i)]) {
                        const int cell = at.cell[size_t(j)];
                        next += qint64(to[size_t(cell)] - cell) * at.weight[size_t(j)];
                    }
                }
                if (distance[next] == Unseen) {
                    distance[next] = depth;
                    ++reached;
                }
            }
        }
    }
    return reached;
}

}  // namespace

std::optional<QByteArray> BlockDistances(int boardSize, const std::vector<int>& homes,
                                         const std::atomic<bool>& cancel)
{
    const int n = boardSize;
    const int cells = n * n;
    Arrangement at{int(homes.size())};
    qint64 entries = 1;
    qint64 home = 0;
    for (int i = 0; i < at.tiles; ++i) {
        at.weight[size_t(i)] = entries;
        home += homes[size_t(i)] * entries;
        entries *= cells;
    }
    const CellMoves moves(n);
    QByteArray table(entries, char(Unseen));
    auto* distance = reinterpret_cast<std::uint8_t*>(table.data());
    distance[home] = 0;
    // Layer by layer, each found by a pass over the whole table: no list of the
    // layer is kept, so the build needs no memory beyond the table.
    constexpr qint64 Chunk = qint64(1) << 18;
    for (std::uint8_t depth = 1;; ++depth) {
        const std::uint8_t previous = depth - 1;
        qint64 reached = 0;
        for (qint64 chunk = 0; chunk < entries; chunk += Chunk) {
            if (cancel.load(std::memory_order_relaxed))
                return std::nullopt;
            const std::uint8_t* const end = distance + std::min(entries, chunk + Chunk);
            for (const std::uint8_t* found = distance + chunk;
                 (found = static_cast<const std::uint8_t*>(std::memchr(found, previous, size_t(end - found))));
                 ++found) {
                qint64 index = found - distance;
                for (int i = 0; i < at.tiles; ++i) {
                    at.cell[size_t(i)] = int(index % cells);
                    index /= cells;
                }
                reached += Spread(moves, at, found - distance, depth, distance);
            }
        }
        if (reached == 0)
            return table;
    }
}
