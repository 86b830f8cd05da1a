#include "board/solver/BlockDistances.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr int MaxTiles = 4;
constexpr std::uint8_t Unseen = 0xFF;

using Cells = std::array<int, MaxTiles>;

// Division by the number of cells by a multiplication: a division would cost
// more than all else of a pass over the table. Exact for every divisor up to 255
// and dividend below 2³².
struct CellDivider {
    std::uint64_t magic;

    explicit CellDivider(int divisor) : magic((std::uint64_t(1) << 40) / std::uint64_t(divisor) + 1) {}
    std::uint32_t Quotient(std::uint32_t x) const { return std::uint32_t((x * magic) >> 40); }
};

// For each cell: its row and column, and the cell a tile there goes to with each
// one-cell shift of its row (right, left) and of its column (down, up).
struct CellMoves {
    std::array<std::vector<int>, 2> line;
    std::array<std::array<std::vector<int>, 2>, 2> to;

    explicit CellMoves(int n)
    {
        for (auto& each : line)
            each.resize(size_t(n) * size_t(n));
        for (auto& axis : to)
            for (auto& way : axis)
                way.resize(size_t(n) * size_t(n));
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

// A mirror or turn of the torus that carries the block's home cells onto
// themselves: it carries every arrangement to one as far from home, with each
// tile's part taken by the tile whose home its home goes to. The search spreads
// from one arrangement of each family and marks the whole family at once.
struct Symmetry {
    std::vector<int> cellTo;
    Cells tileTo{};
};

std::vector<Symmetry> SymmetriesOf(int n, const std::vector<int>& homes)
{
    int top = n;
    int bottom = -1;
    int left = n;
    int right = -1;
    for (const int home : homes) {
        top = std::min(top, home / n);
        bottom = std::max(bottom, home / n);
        left = std::min(left, home % n);
        right = std::max(right, home % n);
    }
    const auto wrap = [n](int x) { return ((x % n) + n) % n; };
    std::vector<Symmetry> found;
    for (int kind = 1; kind < 8; ++kind) {
        Symmetry symmetry;
        symmetry.cellTo.resize(size_t(n) * size_t(n));
        for (int cell = 0; cell < n * n; ++cell) {
            int r = cell / n;
            int c = cell % n;
            if (kind & 1)
                r = wrap(top + bottom - r);
            if (kind & 2)
                c = wrap(left + right - c);
            if (kind & 4)
                std::tie(r, c) = std::pair(wrap(c - left + top), wrap(r - top + left));
            symmetry.cellTo[size_t(cell)] = r * n + c;
        }
        bool keepsHome = true;
        for (size_t i = 0; i < homes.size(); ++i) {
            const auto to = std::find(homes.begin(), homes.end(), symmetry.cellTo[size_t(homes[i])]);
            keepsHome = keepsHome && to != homes.end();
            if (keepsHome)
                symmetry.tileTo[i] = int(to - homes.begin());
        }
        if (keepsHome)
            found.push_back(std::move(symmetry));
    }
    return found;
}

class Search {
public:
    Search(int n, const std::vector<int>& homes, QByteArray& table)
        : moves_(n), symmetries_(SymmetriesOf(n, homes)), tiles_(int(homes.size())),
          distance_(reinterpret_cast<std::uint8_t*>(table.data()))
    {
        qint64 weight = 1;
        for (int i = 0; i < tiles_; ++i) {
            weight_[size_t(i)] = weight;
            weight *= qint64(n) * n;
        }
    }

    qint64 Index(const Cells& cells) const
    {
        qint64 index = 0;
        for (int i = 0; i < tiles_; ++i)
            index += cells[size_t(i)] * weight_[size_t(i)];
        return index;
    }

    // Marks the arrangement and its family with `depth` where nothing has marked
    // them yet; how many it marked.
    qint64 Mark(const Cells& cells, std::uint8_t depth)
    {
        qint64 index = Index(cells);
        if (distance_[index] != Unseen)
            return 0;
        distance_[index] = depth;
        qint64 marked = 1;
        for (const Symmetry& symmetry : symmetries_) {
            index = 0;
            for (int i = 0; i < tiles_; ++i)
                index += symmetry.cellTo[size_t(cells[size_t(i)])] * weight_[size_t(symmetry.tileTo[size_t(i)])];
            if (distance_[index] == Unseen) {
                distance_[index] = depth;
                ++marked;
            }
        }
        return marked;
    }

    // Whether `index` is the lowest of its family: the one the search spreads from.
    bool Leads(const Cells& cells, qint64 index) const
    {
        for (const Symmetry& symmetry : symmetries_) {
            qint64 image = 0;
            for (int i = 0; i < tiles_; ++i)
                image += symmetry.cellTo[size_t(cells[size_t(i)])] * weight_[size_t(symmetry.tileTo[size_t(i)])];
            if (image < index)
                return false;
        }
        return true;
    }

    // Marks the arrangements one shift from `cells` with `depth`. Only the lines
    // that hold a tile of the block change anything; a line holding several is
    // turned once.
    qint64 Spread(const Cells& cells, std::uint8_t depth)
    {
        qint64 reached = 0;
        for (int axis = 0; axis < 2; ++axis) {
            Cells line{};
            for (int i = 0; i < tiles_; ++i)
                line[size_t(i)] = moves_.line[size_t(axis)][size_t(cells[size_t(i)])];
            for (int i = 0; i < tiles_; ++i) {
                bool turned = false;
                for (int j = 0; j < i; ++j)
                    turned = turned || line[size_t(j)] == line[size_t(i)];
                if (turned)
                    continue;
                for (const auto& to : moves_.to[size_t(axis)]) {
                    Cells next = cells;
                    for (int j = 0; j < tiles_; ++j) {
                        if (line[size_t(j)] == line[size_t(i)])
                            next[size_t(j)] = to[size_t(cells[size_t(j)])];
                    }
                    reached += Mark(next, depth);
                }
            }
        }
        return reached;
    }

    int Tiles() const { return tiles_; }

private:
    const CellMoves moves_;
    const std::vector<Symmetry> symmetries_;
    const int tiles_;
    std::uint8_t* const distance_;
    std::array<qint64, MaxTiles> weight_{};
};

} // namespace

std::optional<QByteArray> BlockDistances(int boardSize, const std::vector<int>& homes, const std::atomic<bool>& cancel)
{
    const int cells = boardSize * boardSize;
    qint64 entries = 1;
    for (size_t i = 0; i < homes.size(); ++i)
        entries *= cells;
    QByteArray table(entries, char(Unseen));
    Search search(boardSize, homes, table);
    const CellDivider divider(cells);
    Cells home{};
    std::copy(homes.begin(), homes.end(), home.begin());
    search.Mark(home, 0);
    const auto* distance = reinterpret_cast<const std::uint8_t*>(table.constData());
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
                const qint64 index = found - distance;
                Cells at{};
                auto rest = std::uint32_t(index);
                for (int i = 0; i < search.Tiles(); ++i) {
                    const std::uint32_t quotient = divider.Quotient(rest);
                    at[size_t(i)] = int(rest - quotient * std::uint32_t(cells));
                    rest = quotient;
                }
                if (search.Leads(at, index))
                    reached += search.Spread(at, depth);
            }
        }
        if (reached == 0)
            return table;
    }
}
