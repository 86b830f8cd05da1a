/*
 * Feeds the board's shuffle with numbers that depend on the seed alone, so one seed and size give
 * one start board. FreshShuffleSeed supplies a seed when none is given.
 */
#include "board/shuffle/SeededShuffle.h"

#include <QByteArray>
#include <QtGlobal>

#include <random>

namespace {

// The stream of every shuffle: the letters "Pelmora".
constexpr std::uint64_t ShuffleStream = 0x50656C6D6F7261ULL;

} // namespace

// seed_ is declared before generator_, so it is already masked when the generator is started from
// it.
ShuffleRandom::ShuffleRandom(ShuffleSeed seed) : seed_(seed & ShuffleSeedMask), generator_(seed_, ShuffleStream) {}

void ShuffleRandom::Reseed()
{
    generator_ = Pcg32(seed_, ShuffleStream);
}

int ShuffleRandom::Below(int bound)
{
    if (bound < 1)
        return 0;
    return static_cast<int>(generator_.Below(static_cast<std::uint32_t>(bound)));
}

QList<int> SeededStartBoard(int size, ShuffleSeed seed)
{
    BoardState state;
    state.Reset(size);
    ShuffleRandom random(seed);
    Putanica(size, random, [&state](int kind, int col, int row) { state.Shift(kind, col, row); });
    // LastCell is the index of the last cell in use, hence the + 1 for the end.
    return QList<int>(state.Board.begin(), state.Board.begin() + state.LastCell + 1);
}

ShuffleSeed FreshShuffleSeed()
{
#ifdef PELMORA_TEST_HOOKS
    // Real-window tests replay the shuffle of the game they play.
    if (const QByteArray seed = qgetenv("PELMORA_TEST_SEED"); !seed.isEmpty())
        return seed.toULongLong() & ShuffleSeedMask;
#endif
    std::random_device device;
    const auto high = static_cast<std::uint64_t>(device()) & 0xFFFFFFFFu;
    const auto low = static_cast<std::uint64_t>(device()) & 0xFFFFFFFFu;
    // The mask keeps all 32 bits of low and the lowest 3 of high.
    return ((high << 32) | low) & ShuffleSeedMask;
}
