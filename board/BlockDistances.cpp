#include "board/BlockDistances.h"

#include <array>
#include <cstdint>

namespace {

constexpr int MaxTiles = 4;
constexpr std::uint8_t Unseen = 0xFF;

struct Arrangement {
    int tiles;
    std::array<int, MaxTiles> cell{};
    std::array<qint64, MaxTiles> weight{};
};

// Marks the arrangements one shift from `at` (index `index`) that no earlier
// layer reached with `depth`. Only the lines that hold a tile of the block
// change anything; a line holding several is turned once.
qint64 Spread(int n, const Arrangement& at, qint64 index, std::uint8_t depth, std::uint8_t* distance)
{
    qint64 reached = 0;
    for (int axis = 0; axis < 2; ++axis) {
        std::array<int, MaxTiles> line{};
        for (int i = 0; i < at.tiles; ++i)
            line[size_t(i)] = axis == 0 ? at.cell[size_t(i)] / n : at.cell[size_t(i)] % n;
        for (int i = 0; i < at.tiles; ++i) {
            bool turned = false;
            for (int j = 0; j < i; ++j)
                turned = turned || line[size_t(j)] == line[size_t(i)];
            if (turned)
                continue;
            for (const int step : {1, n - 1}) {
                qint64 next = index;
                for (int j = 0; j < at.tiles; ++j) {
                    if (line[size_t(j)] != line[size_t(i)])
                        continue;
                    const int cell = at.cell[size_t(j)];
                    const int r = cell / n;
                    const int c = cell % n;
                    const int to = axis == 0 ? r * n + (c + step) % n : ((r + step) % n) * n + c;
                    next += qint64(to - cell) * at.weight[size_t(j)];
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
    QByteArray table(entries, char(Unseen));
    auto* distance = reinterpret_cast<std::uint8_t*>(table.data());
    distance[home] = 0;
    // Layer by layer, each found by a pass over the whole table: no list of the
    // layer is kept, so the build needs no memory beyond the table.
    for (std::uint8_t depth = 1; ; ++depth) {
        const std::uint8_t previous = depth - 1;
        qint64 reached = 0;
        at.cell.fill(0);
        for (qint64 index = 0; index < entries; ++index) {
            if ((index & 0xFFFF) == 0 && cancel.load(std::memory_order_relaxed))
                return std::nullopt;
            if (distance[index] == previous)
                reached += Spread(n, at, index, depth, distance);
            for (int i = 0; i < at.tiles && ++at.cell[size_t(i)] == cells; ++i)
                at.cell[size_t(i)] = 0;
        }
        if (reached == 0)
            return table;
    }
}
