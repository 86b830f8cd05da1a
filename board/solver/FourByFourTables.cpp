/*
 * Computes lower bounds and exact near-solved distances for 4×4 boards from two breadth-first
 * searches. One runs over the cells of six tiles and fills a packed array; the other runs over
 * whole boards and fills a hash table, and is repeated even when the array comes from the cache
 * file. `LowerBound` reads the array through each placement of the block, while `NearDistance`
 * probes the hash table.
 */
#include "board/solver/FourByFourTables.h"

#include "board/solver/BuiltOnce.h"
#include "board/solver/TableCache.h"
#include "platform/store/DataFolders.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int Side = 4;
constexpr int Cells = 16;
constexpr std::array<int, 6> BlockTiles{0, 1, 2, 4, 5, 6};
// Four bits a tile give 2^24 indices, including those with two tiles in one cell, which no shift
// reaches.
constexpr int BlockEntries = 1 << (4 * int(BlockTiles.size()));

// Where the tile in each cell goes under each shift.
using CellMap = std::array<std::uint8_t, Cells>;

std::array<CellMap, FourMoves> BuildMoveTargets()
{
    std::array<CellMap, FourMoves> targets{};
    for (int move = 0; move < FourMoves; ++move) {
        const bool row = move < 8;
        const int line = (move >> 1) & 3;
        // A step back is 3 forward modulo 4, so no remainder goes negative: move 3 turns row 1
        // left and takes cell 4 to cell 7.
        const int step = (move & 1) ? Side - 1 : 1;
        for (int cell = 0; cell < Cells; ++cell) {
            int r = cell / Side;
            int c = cell % Side;
            if (row && r == line)
                c = (c + step) % Side;
            else if (!row && c == line)
                r = (r + step) % Side;
            targets[move][cell] = std::uint8_t(r * Side + c);
        }
    }
    return targets;
}

const std::array<CellMap, FourMoves>& MoveTargets()
{
    static const std::array<CellMap, FourMoves> targets = BuildMoveTargets();
    return targets;
}

// One placement of the block on the board: the tiles it covers (the images of
// BlockTiles under a symmetry g of the torus) and g's inverse on cells, which
// carries the board back onto the block's own frame.
struct Placement {
    std::array<std::uint8_t, BlockTiles.size()> tiles;
    CellMap back;
};

// Tries 8 turns and mirrors times 16 translations, 128 symmetries, and keeps the first for each
// set of covered tiles: 32 placements.
std::vector<Placement> BuildPlacements()
{
    std::vector<Placement> placements;
    std::vector<std::uint32_t> covered;
    for (int mirror = 0; mirror < 8; ++mirror) {
        for (int shift = 0; shift < Cells; ++shift) {
            CellMap g{};
            for (int cell = 0; cell < Cells; ++cell) {
                int r = cell / Side;
                int c = cell % Side;
                if (mirror & 1)
                    std::swap(r, c);
                if (mirror & 2)
                    r = (Side - r) % Side;
                if (mirror & 4)
                    c = (Side - c) % Side;
                // Adding `shift` whole to c works because its multiples of 4 vanish: shift 6 moves
                // a cell one row down and two columns right.
                g[cell] = std::uint8_t(((r + shift / Side) % Side) * Side + (c + shift) % Side);
            }
            Placement placement{};
            std::uint32_t mask = 0;
            for (size_t i = 0; i < BlockTiles.size(); ++i) {
                placement.tiles[i] = g[BlockTiles[i]];
                mask |= 1u << g[BlockTiles[i]];
            }
            // A second symmetry covering the same tiles differs only by one that maps the block
            // onto itself, so it would look up the same distance again.
            if (std::find(covered.begin(), covered.end(), mask) != covered.end())
                continue;
            covered.push_back(mask);
            for (int cell = 0; cell < Cells; ++cell)
                placement.back[g[cell]] = std::uint8_t(cell);
            placements.push_back(placement);
        }
    }
    return placements;
}

const std::vector<Placement>& Placements()
{
    static const std::vector<Placement> placements = BuildPlacements();
    return placements;
}

// Breadth-first from the block home. The table holds two entries a byte: half
// the memory walked at random, which is most of the build's and the search's time.
std::vector<std::uint8_t> BuildBlock(const std::atomic<bool>& cancel)
{
    const auto& targets = MoveTargets();
    constexpr std::uint8_t Unseen = 15;
    // Both halves of each byte start at 15, so a real distance has to stay below 15 to be told
    // from an unreached entry.
    std::vector<std::uint8_t> packed(BlockEntries / 2, Unseen | (Unseen << 4));
    auto get = [&](std::uint32_t index) { return (packed[index >> 1] >> ((index & 1) * 4)) & 15; };
    auto set = [&](std::uint32_t index, std::uint8_t value) {
        std::uint8_t& byte = packed[index >> 1];
        byte = (index & 1) ? std::uint8_t((byte & 0x0F) | (value << 4)) : std::uint8_t((byte & 0xF0) | value);
    };
    std::uint32_t solved = 0;
    for (size_t i = 0; i < BlockTiles.size(); ++i)
        solved |= std::uint32_t(BlockTiles[i]) << (4 * i);
    std::vector<std::uint32_t> frontier{solved};
    set(solved, 0);
    for (std::uint8_t depth = 1; !frontier.empty(); ++depth) {
        std::vector<std::uint32_t> next;
        next.reserve(frontier.size() * 4);
        for (size_t k = 0; k < frontier.size(); ++k) {
            // An empty result means cancelled; a finished table is never empty.
            if (k % 4096 == 0 && cancel.load(std::memory_order_relaxed))
                return {};
            const std::uint32_t index = frontier[k];
            for (int move = 0; move < FourMoves; ++move) {
                const CellMap& to = targets[move];
                std::uint32_t moved = 0;
                // Only the six tiles are followed and the other ten ignored, so the distance can't
                // exceed that of the full board.
                for (size_t i = 0; i < BlockTiles.size(); ++i)
                    moved |= std::uint32_t(to[(index >> (4 * i)) & 15]) << (4 * i);
                // The first visit is the shortest, and since each shift's reverse is also a shift,
                // the distance from home equals the distance to home.
                if (get(moved) == Unseen) {
                    set(moved, depth);
                    next.push_back(moved);
                }
            }
        }
        frontier = std::move(next);
    }
    return packed;
}

std::uint64_t NearHash(PackedFour key, std::uint64_t mask)
{
    // The product's low bits depend only on the key's low bits, so the slot is taken from bit 29
    // up.
    return ((key * 0x9E3779B97F4A7C15ull) >> 29) & mask;
}

// The block table's cache file.
constexpr TableKind CacheKind{1, Side};

} // namespace

PackedFour PackFour(const int* cells)
{
    PackedFour board = 0;
    for (int cell = 0; cell < Cells; ++cell)
        board |= PackedFour(cells[cell] & 15) << (4 * cell);
    return board;
}

PackedFour ShiftFour(PackedFour board, int move)
{
    const int line = (move >> 1) & 3;
    if (move < 8) {
        const int at = 16 * line;
        const PackedFour v = (board >> at) & 0xFFFF;
        // Higher bits are cells further right, so a turn to the right rotates left within 16 bits:
        // 0x3210 becomes 0x2103, with tile 3 coming round to cell 0.
        const PackedFour turned = (move & 1) ? ((v >> 4) | (v << 12)) & 0xFFFF : ((v << 4) | (v >> 12)) & 0xFFFF;
        return (board & ~(PackedFour(0xFFFF) << at)) | (turned << at);
    }
    const PackedFour mask = 0x000F000F000F000Full << (4 * line);
    const PackedFour v = board & mask;
    // A column's digits lie 16 bits apart, so rotating all 64 bits by 16 lands them on the same
    // mask and needs no trimming.
    const PackedFour turned = (move & 1) ? (v >> 16) | (v << 48) : (v << 16) | (v >> 48);
    return (board & ~mask) | turned;
}

std::array<std::uint8_t, 16> TilePlaces(PackedFour board)
{
    std::array<std::uint8_t, 16> where{};
    for (int cell = 0; cell < Cells; ++cell)
        where[(board >> (4 * cell)) & 15] = std::uint8_t(cell);
    return where;
}

std::optional<FourByFourTables> FourByFourTables::Build(const std::atomic<bool>& cancel)
{
    FourByFourTables tables;
    tables.block_ = BuildBlock(cancel);
    if (tables.block_.empty())
        return std::nullopt;
    tables.BuildNear();
    return tables;
}

void FourByFourTables::BuildNear()
{
    int solvedCells[Cells];
    for (int cell = 0; cell < Cells; ++cell)
        solvedCells[cell] = cell;
    std::vector<std::vector<PackedFour>> levels{{PackFour(solvedCells)}};
    for (int depth = 1; depth <= NearDepth; ++depth) {
        std::vector<PackedFour> next;
        for (const PackedFour board : levels.back()) {
            for (int move = 0; move < FourMoves; ++move)
                next.push_back(ShiftFour(board, move));
        }
        // Sorting brings duplicates together for `unique` and meets the sorted-input rule of
        // `set_difference`, whose output is sorted too.
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
        // A neighbour of depth d-1 lies at d-2, d-1 or d: drop the two before.
        for (int back = 1; back <= 2 && depth - back >= 0; ++back) {
            const auto& earlier = levels[size_t(depth - back)];
            std::vector<PackedFour> kept;
            kept.reserve(next.size());
            std::set_difference(next.begin(), next.end(), earlier.begin(), earlier.end(), std::back_inserter(kept));
            next = std::move(kept);
        }
        levels.push_back(std::move(next));
    }
    size_t count = 0;
    for (const auto& level : levels)
        count += level.size();
    size_t capacity = 1;
    // At most half the slots fill up, so a probe always meets an empty one; a power of two lets a
    // mask replace the modulo.
    while (capacity < 2 * count)
        capacity *= 2;
    nearMask_ = capacity - 1;
    // Key 0 marks an empty slot: no permutation packs to 0, which would need tile 0 in all 16
    // cells.
    nearKeys_.assign(capacity, 0);
    nearDistance_.assign(capacity, 0);
    for (size_t depth = 0; depth < levels.size(); ++depth) {
        for (const PackedFour board : levels[depth]) {
            std::uint64_t at = NearHash(board, nearMask_);
            while (nearKeys_[at] != 0)
                at = (at + 1) & nearMask_;
            nearKeys_[at] = board;
            nearDistance_[at] = std::uint8_t(depth);
        }
    }
}

// Takes the largest distance, not a sum, since one shift can move tiles of several blocks at once.
// A result above `limit` is the first one found, not necessarily the maximum; otherwise all
// placements were read and `first` is unchanged.
int FourByFourTables::LowerBound(const std::array<std::uint8_t, 16>& where, int limit, int& first) const
{
    const auto& placements = Placements();
    const int count = int(placements.size());
    int best = 0;
    for (int k = 0; k < count; ++k) {
        const int at = (first + k) % count;
        const Placement& placement = placements[size_t(at)];
        std::uint32_t index = 0;
        // Carries the tiles and their cells back to the block's own frame: on a solved board each
        // placement gives index 0x654210, distance 0.
        for (size_t i = 0; i < BlockTiles.size(); ++i)
            index |= std::uint32_t(placement.back[where[placement.tiles[i]]]) << (4 * i);
        const int value = (block_[index >> 1] >> ((index & 1) * 4)) & 15;
        if (value > best) {
            best = value;
            if (best > limit) {
                first = at;
                return best;
            }
        }
    }
    return best;
}

int FourByFourTables::NearDistance(PackedFour board) const
{
    // Probes in the same order as the insertion, so an empty slot proves the board absent.
    for (std::uint64_t at = NearHash(board, nearMask_);; at = (at + 1) & nearMask_) {
        if (nearKeys_[at] == board)
            return nearDistance_[at];
        if (nearKeys_[at] == 0)
            return -1;
    }
}

QByteArray FourByFourTables::BlockBytes() const
{
    return QByteArray(reinterpret_cast<const char*>(block_.data()), qsizetype(block_.size()));
}

std::optional<FourByFourTables> FourByFourTables::FromBlockBytes(const QByteArray& bytes)
{
    // The largest index, 2^24 - 1, reads byte 8388607, so `LowerBound` would run past the end of a
    // shorter array.
    if (bytes.size() != BlockEntries / 2)
        return std::nullopt;
    FourByFourTables tables;
    tables.block_.assign(bytes.begin(), bytes.end());
    tables.BuildNear();
    return tables;
}

// `cancel` is not looked at while loading, so a usable cache file gives tables even when it is
// set. `source` is written only on success.
std::optional<FourByFourTables> LoadOrBuildFourByFourTables(const QString& path, const std::atomic<bool>& cancel,
                                                            TableSource* source)
{
    if (const std::optional<QByteArray> bytes = ReadCachedTable(path, CacheKind, BlockEntries / 2)) {
        if (std::optional<FourByFourTables> tables = FourByFourTables::FromBlockBytes(*bytes)) {
            if (source)
                *source = TableSource::Cache;
            return tables;
        }
    }
    std::optional<FourByFourTables> tables = FourByFourTables::Build(cancel);
    if (!tables)
        return std::nullopt;
    WriteCachedTable(path, CacheKind, tables->BlockBytes());
    if (source)
        *source = TableSource::Built;
    return tables;
}

const FourByFourTables* WaitForFourByFourTables(const std::atomic<bool>& cancel)
{
    static BuiltOnce<FourByFourTables> tables;
    return tables.Get(cancel, [](const std::atomic<bool>& stop) -> std::unique_ptr<FourByFourTables> {
        std::optional<FourByFourTables> built
            = LoadOrBuildFourByFourTables(CacheFolder() + QStringLiteral("solver-4x4.bin"), stop);
        return built ? std::make_unique<FourByFourTables>(std::move(*built)) : nullptr;
    });
}
