#include "board/BeamSolver.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace {

constexpr int LargestSize = 9;
constexpr int MaxCells = LargestSize * LargestSize;
// The search ends when its nearest-looking board has not improved for this many
// shifts per line of the board.
constexpr int StallShifts = 3;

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

// The block: its tiles as offsets from its top-left tile, and the fewest shifts
// that bring its tiles home from any cells, indexed by their cells as base-N²
// digits. Its copies, moved round the torus, share the table.
struct BlockTable {
    int n = 0;
    std::vector<std::pair<int, int>> offsets;
    std::vector<std::uint8_t> distance;

    int Index(const int* cells) const
    {
        int index = 0;
        for (size_t i = offsets.size(); i-- > 0;)
            index = index * n * n + cells[i];
        return index;
    }
};

BlockTable BuildBlockTable(const Shifts& shifts, std::vector<std::pair<int, int>> offsets)
{
    const int n = shifts.n;
    const int cellCount = n * n;
    BlockTable table;
    table.n = n;
    table.offsets = std::move(offsets);
    const int k = int(table.offsets.size());
    int entries = 1;
    for (int i = 0; i < k; ++i)
        entries *= cellCount;
    table.distance.assign(size_t(entries), 0xFF);
    std::vector<int> home(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i)
        home[size_t(i)] = table.offsets[size_t(i)].first * n + table.offsets[size_t(i)].second;
    std::vector<int> frontier{table.Index(home.data())};
    table.distance[size_t(frontier[0])] = 0;
    std::vector<int> cells(static_cast<size_t>(k));
    for (std::uint8_t depth = 1; !frontier.empty(); ++depth) {
        std::vector<int> next;
        for (const int index : frontier) {
            int rest = index;
            for (int i = 0; i < k; ++i) {
                cells[size_t(i)] = rest % cellCount;
                rest /= cellCount;
            }
            for (int m = 0; m < shifts.count; ++m) {
                std::array<int, 8> moved{};
                for (int i = 0; i < k; ++i)
                    moved[size_t(i)] = shifts.target[size_t(m)][size_t(cells[size_t(i)])];
                const int to = table.Index(moved.data());
                if (table.distance[size_t(to)] == 0xFF) {
                    table.distance[size_t(to)] = depth;
                    next.push_back(to);
                }
            }
        }
        frontier = std::move(next);
    }
    return table;
}

// The blocks a size is scored by: a 2×2 block up to 6×6; above, its table
// would take too long to build, and its four sets of three tiles serve.
std::vector<std::vector<std::pair<int, int>>> BlocksFor(int n)
{
    if (n <= 6)
        return {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}};
    return {{{0, 0}, {0, 1}, {1, 0}}, {{0, 0}, {0, 1}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}, {{0, 1}, {1, 0}, {1, 1}}};
}

constexpr int MaxBlocks = 4;

// Everything a size needs, built once.
struct SizeData {
    Shifts shifts;
    std::vector<BlockTable> blocks;
    // Each block's copy at each place p (copy b·N² + p: its top-left corner at
    // cell p): the tiles it covers; and, for each p and cell, that cell moved
    // back by p.
    std::vector<std::array<std::uint8_t, 8>> placedTiles;
    std::vector<std::array<std::uint8_t, MaxCells>> back;
    // The copies each tile belongs to.
    std::vector<std::vector<int>> copiesOf;
    std::array<std::uint64_t, MaxCells * MaxCells> zobrist{};

    explicit SizeData(int n) : shifts(n)
    {
        const int cells = n * n;
        for (auto& offsets : BlocksFor(n))
            blocks.push_back(BuildBlockTable(shifts, std::move(offsets)));
        placedTiles.resize(blocks.size() * size_t(cells));
        back.resize(size_t(cells));
        copiesOf.resize(size_t(cells));
        for (size_t b = 0; b < blocks.size(); ++b) {
            for (int p = 0; p < cells; ++p) {
                const int copy = int(b) * cells + p;
                for (size_t i = 0; i < blocks[b].offsets.size(); ++i) {
                    const int r = (p / n + blocks[b].offsets[i].first) % n;
                    const int c = (p % n + blocks[b].offsets[i].second) % n;
                    placedTiles[size_t(copy)][i] = std::uint8_t(r * n + c);
                    copiesOf[size_t(r * n + c)].push_back(copy);
                }
            }
        }
        for (int p = 0; p < cells; ++p) {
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

    int Copies() const { return int(blocks.size()) * shifts.n * shifts.n; }

    int CopyDistance(int copy, const std::uint8_t* where) const
    {
        const int cells = shifts.n * shifts.n;
        const BlockTable& block = blocks[size_t(copy / cells)];
        const auto& to = back[size_t(copy % cells)];
        std::array<int, 8> at{};
        for (size_t i = 0; i < block.offsets.size(); ++i)
            at[i] = to[where[placedTiles[size_t(copy)][i]]];
        return block.distance[size_t(block.Index(at.data()))];
    }
};

const SizeData& DataFor(int n)
{
    static std::array<std::once_flag, LargestSize + 1> once;
    static std::array<std::unique_ptr<SizeData>, LargestSize + 1> data;
    std::call_once(once[size_t(n)], [n] { data[size_t(n)] = std::make_unique<SizeData>(n); });
    return *data[size_t(n)];
}

// A board the beam keeps.
struct Kept {
    std::array<std::uint8_t, MaxCells> cell;
    std::array<std::uint8_t, MaxCells> where;
    std::array<std::uint8_t, MaxBlocks * MaxCells> copy;  // each copy's distance
    int score = 0;
    std::uint64_t hash = 0;
    int parent = -1;  // in the layer before
    int move = -1;
    int run = 0;  // shifts of this line this way in a row
};

// A shift of a kept board, scored before it is made.
struct Candidate {
    int score;
    int parent;
    int move;
    std::uint64_t hash;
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

}  // namespace

std::optional<std::vector<Move>> SolveByBeam(int boardSize, const int* cells, int width, int maxShifts,
                                             const FinishFrom& finish, const std::atomic<bool>& cancel,
                                             std::chrono::steady_clock::time_point deadline)
{
    const int n = boardSize;
    const int cellCount = n * n;
    const SizeData& data = DataFor(n);
    const Shifts& shifts = data.shifts;

    Kept start{};
    for (int c = 0; c < cellCount; ++c) {
        start.cell[size_t(c)] = std::uint8_t(cells[c]);
        start.where[size_t(cells[c])] = std::uint8_t(c);
        start.hash ^= data.zobrist[size_t(c * MaxCells + cells[c])];
    }
    for (int p = 0; p < data.Copies(); ++p) {
        start.copy[size_t(p)] = std::uint8_t(data.CopyDistance(p, start.where.data()));
        start.score += start.copy[size_t(p)];
    }
    std::vector<std::vector<Kept>> layers{{start}};
    std::unordered_set<std::uint64_t> seen{start.hash};
    std::vector<Candidate> candidates;
    std::vector<int> mark(size_t(data.Copies()), -1);
    int stamp = 0;
    // The board that looked nearest to solved so far: where the search ends.
    size_t bestLayer = 0;
    size_t bestAt = 0;
    int bestScore = start.score;
    bool solved = start.score == 0;
    const size_t stall = size_t(StallShifts * n);
    while (!solved && int(layers.size()) <= maxShifts && layers.size() - bestLayer <= stall) {
        if (cancel.load(std::memory_order_relaxed))
            return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        const std::vector<Kept>& layer = layers.back();
        candidates.clear();
        for (int k = 0; k < int(layer.size()); ++k) {
            if (k % 4 == 3 && cancel.load(std::memory_order_relaxed))
                return std::nullopt;
            const Kept& kept = layer[size_t(k)];
            for (int m = 0; m < shifts.count; ++m) {
                if (!MayFollow(shifts, kept, m))
                    continue;
                std::array<std::uint8_t, MaxCells> where = kept.where;
                std::uint64_t hash = kept.hash;
                const auto& to = shifts.target[size_t(m)];
                for (int i = 0; i < n; ++i) {
                    const int from = shifts.line[size_t(m)][size_t(i)];
                    const int tile = kept.cell[size_t(from)];
                    hash ^= data.zobrist[size_t(from * MaxCells + tile)]
                        ^ data.zobrist[size_t(to[size_t(from)] * MaxCells + tile)];
                    where[size_t(tile)] = to[size_t(from)];
                }
                int score = kept.score;
                ++stamp;
                for (int i = 0; i < n; ++i) {
                    const int tile = kept.cell[shifts.line[size_t(m)][size_t(i)]];
                    for (const int p : data.copiesOf[size_t(tile)]) {
                        if (mark[size_t(p)] == stamp)
                            continue;
                        mark[size_t(p)] = stamp;
                        score += data.CopyDistance(p, where.data()) - kept.copy[size_t(p)];
                    }
                }
                candidates.push_back(Candidate{score, k, m, hash});
            }
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
        std::vector<Kept> next;
        next.reserve(size_t(width));
        for (const Candidate& candidate : candidates) {
            if (int(next.size()) >= width)
                break;
            if (!seen.insert(candidate.hash).second)
                continue;
            const Kept& parent = layer[size_t(candidate.parent)];
            Kept child = parent;
            const auto& to = shifts.target[size_t(candidate.move)];
            for (int i = 0; i < n; ++i) {
                const int from = shifts.line[size_t(candidate.move)][size_t(i)];
                const int tile = parent.cell[size_t(from)];
                child.cell[to[size_t(from)]] = std::uint8_t(tile);
                child.where[size_t(tile)] = to[size_t(from)];
            }
            for (int i = 0; i < n; ++i) {
                for (const int p : data.copiesOf[size_t(parent.cell[shifts.line[size_t(candidate.move)][size_t(i)]])])
                    child.copy[size_t(p)] = std::uint8_t(data.CopyDistance(p, child.where.data()));
            }
            child.score = candidate.score;
            child.hash = candidate.hash;
            child.parent = candidate.parent;
            child.move = candidate.move;
            child.run = candidate.move == parent.move ? parent.run + 1 : 1;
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

std::optional<std::vector<Move>> SolveShortByBeam(int boardSize, const int* cells, int shorterThan,
                                                  const FinishFrom& finish, const std::atomic<bool>& cancel)
{
    struct Setting {
        int width;
        std::chrono::milliseconds budget;
    };
    static constexpr std::array<Setting, LargestSize + 1> settings{{
        {0, {}}, {0, {}}, {0, {}}, {0, {}},
        {1000, std::chrono::milliseconds(500)},
        {300, std::chrono::milliseconds(900)},
        {100, std::chrono::milliseconds(200)},
        {60, std::chrono::milliseconds(200)},
        // At 8×8 and 9×9 the scores stall far from solved, but the stretch the
        // beam walks before that still saves a tenth of the reduction's answer;
        // the budgets keep the whole hint within a quarter of a second.
        {150, std::chrono::milliseconds(150)},
        {100, std::chrono::milliseconds(90)},
    }};
    if (boardSize < 0 || boardSize >= int(settings.size()) || settings[size_t(boardSize)].width == 0)
        return std::nullopt;
    const Setting setting = settings[size_t(boardSize)];
    return SolveByBeam(boardSize, cells, setting.width, shorterThan - 1, finish, cancel,
                       std::chrono::steady_clock::now() + setting.budget);
}
