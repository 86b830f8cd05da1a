#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

// A 4×4 board packed in 64 bits: cell c (row by row) holds its tile's home index
// in bits 4c..4c+3.
using PackedFour = std::uint64_t;

// The sixteen one-cell shifts of a 4×4 board, numbered axis·8 + line·2 + way:
// axis 0 moves a row (way 0 to the right, 1 to the left), axis 1 a column (way 0
// down, 1 up).
constexpr int FourMoves = 16;

PackedFour PackFour(const int* cells);
PackedFour ShiftFour(PackedFour board, int move);
// Where each tile of `board` lies.
std::array<std::uint8_t, 16> TilePlaces(PackedFour board);

// What the optimal 4×4 search needs, built once and shared read-only by every
// thread:
//  - the block table: for the six tiles of a 2×3 block (rows 0-1, columns 0-2),
//    the fewest shifts that bring those six home from any cells they lie in,
//    indexed by their six cells as base-16 digits. Every symmetry of the torus
//    (its 16 translations, the quarter turns, the mirrors) carries the block onto
//    another 2×3 or 3×2 block with the same distances, so one table bounds 32
//    blocks of the board;
//  - the near boards: every board at most NearDepth shifts from solved, with its
//    exact distance, so the search can stop that many shifts early.
class FourByFourTables {
public:
    static constexpr int NearDepth = 5;

    // Nothing when `cancel` is seen set first.
    static std::optional<FourByFourTables> Build(const std::atomic<bool>& cancel);

    // The largest of the 32 blocks' distances, stopping early once one exceeds
    // `limit`; a lower bound on the board's distance from solved. The blocks are
    // tried from `first` on, and `first` is left at the one that exceeded: a
    // neighbouring board most often exceeds on the same block.
    int LowerBound(const std::array<std::uint8_t, 16>& where, int limit, int& first) const;
    // The exact distance of a board within NearDepth of solved, otherwise -1.
    int NearDistance(PackedFour board) const;

    // The block table as stored in the cache, and back;
    // FromBlockBytes rejects bytes of the wrong length and builds the rest.
    QByteArray BlockBytes() const;
    static std::optional<FourByFourTables> FromBlockBytes(const QByteArray& bytes);

private:
    void BuildNear();

    // Two entries a byte, the even index in the low half.
    std::vector<std::uint8_t> block_;
    std::vector<PackedFour> nearKeys_;
    std::vector<std::uint8_t> nearDistance_;
    std::uint64_t nearMask_ = 0;
};

// What LoadOrBuildFourByFourTables found in the cache.
enum class TableSource { Cache, Built };

// The tables from the cache file at `path` when it passes its checks (its size,
// version, length and checksum), otherwise built and written there. Nothing when
// `cancel` is seen set during the build.
std::optional<FourByFourTables> LoadOrBuildFourByFourTables(const QString& path, const std::atomic<bool>& cancel,
                                                            TableSource* source = nullptr);

// The tables for the whole program, from "solver-4x4.bin" in the cache folder.
// The first caller loads or builds them; a caller that finds them under way
// waits for them. Any caller gives up with nothing as soon as it sees its
// `cancel` set (a builder that gives up leaves the work to the next caller).
// Safe from any thread; the tables live until the program ends.
const FourByFourTables* WaitForFourByFourTables(const std::atomic<bool>& cancel);
