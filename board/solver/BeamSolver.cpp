#include "board/solver/BeamSolver.h"

#include "board/solver/BlockDistances.h"
#include "board/solver/BuiltOnce.h"
#include "board/solver/TableCache.h"
#include "platform/store/DataFolders.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_set>

namespace {

constexpr int LargestSize = 9;
constexpr int MaxCells = LargestSize * LargestSize;
// Where the hash key of `tile` standing in `cell` is kept, multiplied in the
// table's own index type.
constexpr size_t KeyIndex(int cell, int tile)
{
    return size_t(cell) * MaxCells + size_t(tile);
}
// The search ends when its nearest-looking board has not improved for this many
// shifts per line of the board.
constexpr int StallShifts = 3;
// From this size on a hint does not wait for the tables (SolveShortByBeam).
constexpr int FirstSizeNotWaitedFor = 8;

// The one-cell shifts of an N×N board, numbered axis·2N + line·2 + way: axis 0
// moves a row (way 0 to the right), axis 1 a column (way 0 down).
struct Shifts {
    int n = 0;
    int count = 0;
    // Where the tile in each cell goes, for each shift.
    std::vector<std::array<std::uint8_t, MaxCells>> target;
    // The cells of each shift's line.
    std::vector<std::array<std::uint8_t, LargestSize>> line;

    explicit Shifts(int size) : n(size), count(4 * size), target(size_t(4 * size)), line(size_t(4 * size))
    {
        for (int m = 0; m < count; ++m) {
            const bool row = m < 2 * n;
            const int at = (m / 2) % n;
            const int step = (m & 1) ? n - 1 : 1;
            for (int cell = 0; cell < n * n; ++cell) {
                int r = cell / n;
                int c = cell % n;
                if (row && r == at)
                    c = (c + step) % n;
                else if (!row && c == at)
                    r = (r + step) % n;
                target[size_t(m)][size_t(cell)] = std::uint8_t(r * n + c);
            }
            for (int k = 0; k < n; ++k)
                line[size_t(m)][size_t(k)] = std::uint8_t(row ? at * n + k : k * n + at);
        }
    }
    bool Row(int m) const { return m < 2 * n; }
    int Line(int m) const { return (m / 2) % n; }
};

// The block every board is scored by: the 2×2 block at the top left, moved to
// every place of the torus, all copies sharing its table of distances.
constexpr std::array<std::pair<int, int>, 4> BlockOffsets{{{0, 0}, {0, 1}, {1, 0}, {1, 1}}};
constexpr int BlockTiles = int(BlockOffsets.size());
// The tables' cache files; a new version when their meaning changes.
constexpr std::uint32_t CacheVersion = 1;

// Everything a size needs, built once.
struct SizeData {
    Shifts shifts;
    // The block's table (BlockDistances).
    QByteArray distance;
    // Each copy of the block at each place p (its top-left corner at cell p): the
    // tiles it covers; and, for each p and cell, that cell moved back by p.
    std::vector<std::array<std::uint8_t, BlockTiles>> placedTiles;
    std::vector<std::array<std::uint8_t, MaxCells>> back;
    // The copies each tile belongs to.
    std::vector<std::array<std::uint8_t, BlockTiles>> copiesOf;
    // Where in each of those copies the tile is: its digit's weight in the
    // copy's table index.
    std::vector<std::array<int, BlockTiles>> weightIn;
    std::array<std::uint64_t, size_t(MaxCells) * MaxCells> zobrist{};

    SizeData(int n, QByteArray table) : shifts(n), distance(std::move(table))
    {
        const int cells = n * n;
        placedTiles.resize(size_t(cells));
        back.resize(size_t(cells));
        copiesOf.resize(size_t(cells));
        weightIn.resize(size_t(cells));
        std::vector<int> copiesFound(size_t(cells), 0);
        for (int p = 0; p < cells; ++p) {
            for (size_t i = 0; i < BlockOffsets.size(); ++i) {
                const int r = (p / n + BlockOffsets[i].first) % n;
                const int c = (p % n + BlockOffsets[i].second) % n;
                placedTiles[size_t(p)][i] = std::uint8_t(r * n + c);
                const int tile = r * n + c;
                int weight = 1;
                for (size_t digit = 0; digit < i; ++digit)
                    weight *= cells;
                weightIn[size_t(tile)][size_t(copiesFound[size_t(tile)])] = weight;
                copiesOf[size_t(tile)][size_t(copiesFound[size_t(tile)]++)] = std::uint8_t(p);
            }
            for (int cell = 0; cell < cells; ++cell) {
                const int r = (cell / n - p / n + n) % n;
                const int c = (cell % n - p % n + n) % n;
                back[size_t(p)][size_t(cell)] = std::uint8_t(r * n + c);
            }
        }
        std::uint64_t x = 0x9E3779B97F4A7C15ull * std::uint64_t(n);
        for (auto& value : zobrist) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            value = x;
        }
    }

    int Copies() const { return shifts.n * shifts.n; }

    // Where a copy's arrangement is in the block's table.
    int CopyIndex(int copy, const std::uint8_t* where) const
    {
        const int cells = shifts.n * shifts.n;
        const auto& to = back[size_t(copy)];
        const auto& tiles = placedTiles[size_t(copy)];
        int index = 0;
        for (int i = BlockTiles; i-- > 0;)
            index = index * cells + to[where[tiles[size_t(i)]]];
        return index;
    }

    int Distance(int index) const { return std::uint8_t(distance[index]); }
};

QString CachePath(int n)
{
    return CacheFolder() + QStringLiteral("solver-beam-%1x%1.bin").arg(n);
}

std::unique_ptr<SizeData> LoadOrBuild(int n, const std::atomic<bool>& cancel)
{
    const TableKind kind{CacheVersion, std::uint32_t(n)};
    qint64 entries = 1;
    for (int i = 0; i < BlockTiles; ++i)
        entries *= qint64(n) * n;
    if (std::optional<QByteArray> table = ReadCachedTable(CachePath(n), kind, entries))
        return std::make_unique<SizeData>(n, std::move(*table));
    std::vector<int> homes;
    homes.reserve(BlockOffsets.size());
    for (const auto& [r, c] : BlockOffsets)
        homes.push_back(r * n + c);
    std::optional<QByteArray> table = BlockDistances(n, homes, cancel);
    if (!table)
        return nullptr;
    WriteCachedTable(CachePath(n), kind, *table);
    return std::make_unique<SizeData>(n, std::move(*table));
}

// The tables of each size, once loaded or built.
BuiltOnce<SizeData>& TablesOf(int n)
{
    static std::array<BuiltOnce<SizeData>, LargestSize + 1> sizes;
    return sizes[size_t(n)];
}

const SizeData* WaitForData(int n, const std::atomic<bool>& cancel)
{
    return TablesOf(n).Get(cancel, [n](const std::atomic<bool>& stop) { return LoadOrBuild(n, stop); });
}

// A set of copies of the block, one bit each.
using CopySet = std::array<std::uint64_t, (MaxCells + 63) / 64>;

// A board the beam keeps.
struct Kept {
    std::array<std::uint8_t, MaxCells> cell;
    std::array<std::uint8_t, MaxCells> where;
    std::array<std::uint8_t, MaxCells> copy; // each copy's distance
    std::array<int, MaxCells> index;         // and its place in the table
    int score = 0;
    std::uint64_t hash = 0;
    int parent = -1; // in the layer before
    int move = -1;
    int run = 0; // shifts of this line this way in a row
};

// Whether `move` may follow the kept board's last shift: shifts of parallel
// lines commute, so a run of them goes by increasing line; a line is never
// turned back, nor turned more than half way round.
bool MayFollow(const Shifts& shifts, const Kept& kept, int move)
{
    if (kept.move < 0 || shifts.Row(move) != shifts.Row(kept.move))
        return true;
    const int line = shifts.Line(move);
    const int last = shifts.Line(kept.move);
    if (line != last)
        return line > last;
    return move == kept.move && kept.run < shifts.n / 2;
}

int ShiftCountOf(const std::vector<Move>& moves)
{
    int count = 0;
    for (const Move& move : moves)
        count += move.cells;
    return count;
}

} // namespace

namespace {

// A shift of a kept board, scored before it is made, as one number that orders
// the shifts by score, then by the kept board and the shift: the search's order
// never depends on how the sort treats equal keys.
std::uint64_t CandidateKey(int score, int parent, int move, int moves)
{
    return (std::uint64_t(std::uint32_t(score)) << 32) | std::uint32_t(parent * moves + move);
}

std::optional<std::vector<Move>> Search(const SizeData& data, const int* cells, int width, int maxShifts,
                                        const FinishFrom& finish, const std::atomic<bool>& cancel, SearchBudget& budget)
{
    const Shifts& shifts = data.shifts;
    const int n = shifts.n;
    const int cellCount = n * n;

    Kept start{};
    for (int c = 0; c < cellCount; ++c) {
        start.cell[size_t(c)] = std::uint8_t(cells[c]);
        start.where[size_t(cells[c])] = std::uint8_t(c);
        start.hash ^= data.zobrist[KeyIndex(c, cells[c])];
    }
    for (int p = 0; p < data.Copies(); ++p) {
        start.index[size_t(p)] = data.CopyIndex(p, start.where.data());
        start.copy[size_t(p)] = std::uint8_t(data.Distance(start.index[size_t(p)]));
        start.score += start.copy[size_t(p)];
    }
    // Scratch for scoring a shift: how far each copy's place in the table moves.
    std::array<int, MaxCells> indexMove{};
    std::vector<std::vector<Kept>> layers{{start}};
    std::unordered_set<std::uint64_t> seen{start.hash};
    std::vector<std::uint64_t> keys;
    std::vector<std::uint64_t> hashes;
    // The board that looked nearest to solved so far: where the search ends.
    size_t bestLayer = 0;
    size_t bestAt = 0;
    int bestScore = start.score;
    bool solved = start.score == 0;
    const size_t stall = size_t(StallShifts) * size_t(n);
    while (!solved && int(layers.size()) <= maxShifts && layers.size() - bestLayer <= stall) {
        if (cancel.load(std::memory_order_relaxed))
            return std::nullopt;
        if (budget.Exhausted())
            break;
        const std::vector<Kept>& layer = layers.back();
        budget.Spend(static_cast<long long>(layer.size()));
        keys.clear();
        hashes.assign(layer.size() * size_t(shifts.count), 0);
        for (int k = 0; k < int(layer.size()); ++k) {
            if (k % 4 == 3 && cancel.load(std::memory_order_relaxed))
                return std::nullopt;
            const Kept& kept = layer[size_t(k)];
            for (int m = 0; m < shifts.count; ++m) {
                if (!MayFollow(shifts, kept, m))
                    continue;
                const auto& line = shifts.line[size_t(m)];
                const auto& to = shifts.target[size_t(m)];
                std::uint64_t hash = kept.hash;
                // The copies the shift changes, each once, with how far their
                // places in the table move; gathered first, so that their
                // lookups in the large table overlap.
                CopySet changed{};
                for (int i = 0; i < n; ++i) {
                    const int from = line[size_t(i)];
                    const int dest = to[size_t(from)];
                    const int tile = kept.cell[size_t(from)];
                    hash ^= data.zobrist[KeyIndex(from, tile)] ^ data.zobrist[KeyIndex(dest, tile)];
                    for (int j = 0; j < BlockTiles; ++j) {
                        const int p = data.copiesOf[size_t(tile)][size_t(j)];
                        const auto& back = data.back[size_t(p)];
                        changed[size_t(p >> 6)] |= std::uint64_t(1) << (p & 63);
                        indexMove[size_t(p)]
                            += (back[size_t(dest)] - back[size_t(from)]) * data.weightIn[size_t(tile)][size_t(j)];
                    }
                }
                int score = kept.score;
                for (size_t word = 0; word < changed.size(); ++word) {
                    for (std::uint64_t bits = changed[word]; bits != 0; bits &= bits - 1) {
                        const int p = int(word * 64) + std::countr_zero(bits);
                        score += data.Distance(kept.index[size_t(p)] + indexMove[size_t(p)]) - kept.copy[size_t(p)];
                        indexMove[size_t(p)] = 0;
                    }
                }
                keys.push_back(CandidateKey(score, k, m, shifts.count));
                hashes[size_t(k) * size_t(shifts.count) + size_t(m)] = hash;
            }
        }
        // Only the best few are looked at, unless many of them were seen before.
        size_t sorted = std::min(keys.size(), size_t(2 * width));
        std::nth_element(keys.begin(), keys.begin() + std::ptrdiff_t(sorted), keys.end());
        std::sort(keys.begin(), keys.begin() + std::ptrdiff_t(sorted));
        std::vector<Kept> next;
        next.reserve(size_t(width));
        for (size_t at = 0; at < keys.size() && int(next.size()) < width; ++at) {
            if (at == sorted) {
                std::sort(keys.begin() + std::ptrdiff_t(at), keys.end());
                sorted = keys.size();
            }
            const int score = int(keys[at] >> 32);
            const int parentAt = int(std::uint32_t(keys[at]) / std::uint32_t(shifts.count));
            const int move = int(std::uint32_t(keys[at]) % std::uint32_t(shifts.count));
            const std::uint64_t hash = hashes[size_t(parentAt) * size_t(shifts.count) + size_t(move)];
            if (!seen.insert(hash).second)
                continue;
            const Kept& parent = layer[size_t(parentAt)];
            Kept child = parent;
            const auto& to = shifts.target[size_t(move)];
            for (int i = 0; i < n; ++i) {
                const int from = shifts.line[size_t(move)][size_t(i)];
                const int tile = parent.cell[size_t(from)];
                child.cell[to[size_t(from)]] = std::uint8_t(tile);
                child.where[size_t(tile)] = to[size_t(from)];
            }
            for (int i = 0; i < n; ++i) {
                for (const int p : data.copiesOf[size_t(parent.cell[shifts.line[size_t(move)][size_t(i)]])]) {
                    child.index[size_t(p)] = data.CopyIndex(p, child.where.data());
                    child.copy[size_t(p)] = std::uint8_t(data.Distance(child.index[size_t(p)]));
                }
            }
            child.score = score;
            child.hash = hash;
            child.parent = parentAt;
            child.move = move;
            child.run = move == parent.move ? parent.run + 1 : 1;
            next.push_back(child);
            if (child.score < bestScore) {
                bestScore = child.score;
                bestLayer = layers.size();
                bestAt = next.size() - 1;
            }
            if (child.score == 0) {
                solved = true;
                break;
            }
        }
        if (next.empty())
            break;
        layers.push_back(std::move(next));
    }
    static constexpr ShiftKind kinds[4] = {RowRight, RowLeft, ColumnDown, ColumnUp};
    std::vector<Move> moves(bestLayer);
    for (size_t depth = bestLayer, at = bestAt; depth > 0; --depth) {
        const Kept& kept = layers[depth][at];
        moves[depth - 1] = Move{kinds[(shifts.Row(kept.move) ? 0 : 2) + (kept.move & 1)], shifts.Line(kept.move), 1};
        at = size_t(kept.parent);
    }
    if (!solved) {
        std::array<int, MaxCells> board{};
        std::copy_n(layers[bestLayer][bestAt].cell.begin(), cellCount, board.begin());
        const std::optional<std::vector<Move>> rest = finish(board.data());
        if (!rest)
            return std::nullopt;
        moves.insert(moves.end(), rest->begin(), rest->end());
    }
    if (ShiftCountOf(moves) > maxShifts)
        return std::nullopt;
    return moves;
}

} // namespace

bool PrepareBeamTables(int boardSize, const std::atomic<bool>& cancel)
{
    return boardSize >= 4 && boardSize <= LargestSize && WaitForData(boardSize, cancel);
}

std::optional<std::vector<Move>> SolveByBeam(int boardSize, const int* cells, int width, int maxShifts,
                                             const FinishFrom& finish, const std::atomic<bool>& cancel,
                                             SearchBudget& budget)
{
    const SizeData* data = WaitForData(boardSize, cancel);
    if (!data)
        return std::nullopt;
    return Search(*data, cells, width, maxShifts, finish, cancel, budget);
}

std::optional<std::vector<Move>> SolveShortByBeam(int boardSize, const int* cells, const FinishFrom& finish,
                                                  const std::atomic<bool>& cancel)
{
    // The budget of work is about what a quiet machine gets through in the time
    // budget, so that a search bounded by work answers as a player's does.
    struct Setting {
        int width;
        std::chrono::milliseconds time;
        long long boards;
    };
    static constexpr std::array<Setting, LargestSize + 1> settings{{
        {0, {}, 0},
        {0, {}, 0},
        {0, {}, 0},
        {0, {}, 0},
        {1000, std::chrono::milliseconds(500), 650000},
        {300, std::chrono::milliseconds(900), 900000},
        {200, std::chrono::milliseconds(200), 144000},
        {200, std::chrono::milliseconds(200), 108000},
        // When the budget runs out, the reduction finishes from the nearest
        // board (about 40 ms at 9×9): the whole hint stays within a quarter of
        // a second.
        {250, std::chrono::milliseconds(200), 82000},
        {300, std::chrono::milliseconds(210), 58000},
    }};
    if (boardSize < 0 || boardSize >= int(settings.size()) || settings[size_t(boardSize)].width == 0)
        return std::nullopt;
    // The larger tables take seconds to build the first time: until then a hint
    // does without them rather than wait.
    const SizeData* data
        = boardSize >= FirstSizeNotWaitedFor ? TablesOf(boardSize).Ready() : WaitForData(boardSize, cancel);
    if (!data)
        return std::nullopt;
    const Setting setting = settings[size_t(boardSize)];
    SearchBudget budget = GameSearchBudget(setting.time, setting.boards);
    return Search(*data, cells, setting.width, std::numeric_limits<int>::max(), finish, cancel, budget);
}
