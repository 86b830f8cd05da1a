/*
 * Pins down the way from a seed to a shuffled board: the generator's raw outputs, the bounded
 * draws made from them, the shifts Putanica asks for and the board they leave. The slots go from
 * the bottom of this chain upwards, so when several fail, the earliest is the nearest to the
 * cause. ShuffledBy carries a seed through the whole chain for the slots that compare boards.
 * Except for the last slot, which asks for fresh seeds, the numbers come from fixed seeds and
 * repeat exactly on every run.
 */
#include "board/game/BoardModel.h"
#include "board/shuffle/Pcg32.h"
#include "board/shuffle/SeededShuffle.h"

#include <QSet>
#include <QTest>

#include <vector>

namespace {

using Cells = std::vector<int>;

// Putanica gets no board, only the size and a source of numbers. It hands each shift to the
// callback, which applies it here to a board that Reset has just put in order. The result depends
// on nothing but the two arguments.
Cells ShuffledBy(int size, ShuffleSeed seed)
{
    BoardState state;
    state.Reset(size);
    ShuffleRandom random(seed);
    Putanica(size, random, [&](int kind, int col, int row) { state.Shift(kind, col, row); });
    // Board has the same length for every size, so only the cells in use are copied. LastCell is
    // the index of the last of them, hence the + 1: a 3 × 3 board gives nine numbers.
    return Cells(state.Board.begin(), state.Board.begin() + state.LastCell + 1);
}

} // namespace

class TestSeededShuffle : public QObject {
    Q_OBJECT

private slots:
    // The first outputs of the reference implementation's demonstration,
    // pcg32_srandom_r(42, 54).
    void generatorGivesThePublishedNumbers()
    {
        // The arguments stand in the order of pcg32_srandom_r: the starting state, then the
        // stream.
        Pcg32 generator(42, 54);
        const std::uint32_t published[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
        for (const std::uint32_t expected : published)
            QCOMPARE(generator.Next(), expected);
    }

    // Outputs below 2^32 mod bound are drawn again; the first one at or above it
    // gives its remainder. The threshold is worked out here in 64 bits.
    void boundedDrawRejectsTheUnevenOutputs_data()
    {
        // None of these bounds is a power of two, so each leaves a remainder and has outputs to
        // reject. The largest, 0x80000001, is the extreme case: its threshold is 0x7FFFFFFF, and
        // nearly half of all outputs are drawn again.
        QTest::addColumn<std::uint32_t>("bound");
        for (const std::uint32_t bound : {3u, 5u, 6u, 7u, 9u, 10u, 1000u, 0x80000001u})
            QTest::addRow("bound %u", bound) << bound;
    }

    void boundedDrawRejectsTheUnevenOutputs()
    {
        QFETCH(std::uint32_t, bound);
        // For a bound of 10 this is 4294967296 % 10 = 6. Without the outputs 0 to 5 there are
        // 4294967290 left, a multiple of 10, so every remainder comes up equally often. The sum
        // needs 64 bits because 2^32 itself does not fit in 32.
        const auto threshold = static_cast<std::uint32_t>((std::uint64_t(1) << 32) % bound);
        // A threshold of 0 would make threshold - 1 below wrap round to the largest output, which
        // is not one to reject.
        QVERIFY(threshold > 0);
        // Two outputs to reject, then the two ends of the accepted range. With a bound of 10 these
        // are 0, 5, 6 and 4294967295; with a bound of 3 the threshold is 1, and the first two are
        // both 0.
        const std::vector<std::uint32_t> outputs{0, threshold - 1, threshold, 0xFFFFFFFFu};
        size_t taken = 0;
        // The position is shared by both draws below, so the second goes on where the first
        // stopped, and taken tells how many outputs were used up so far.
        auto next = [&] { return outputs[taken++]; };
        // With a bound of 10 the first draw passes over 0 and 5 and returns 6. The second takes
        // 4294967295 at once and returns 5.
        QCOMPARE(UnbiasedBelow(bound, next), threshold % bound);
        QCOMPARE(taken, size_t(3));
        QCOMPARE(UnbiasedBelow(bound, next), 0xFFFFFFFFu % bound);
        QCOMPARE(taken, size_t(4));
    }

    // A bound that divides 2^32 rejects nothing; a bound of 1 still takes its output.
    void boundedDrawOfAPowerOfTwoTakesEveryOutput()
    {
        // The source gives nothing but 0, the first output to be rejected if the threshold were
        // above 0. Here it is 0, so one output must do. The count matters for a bound of 1 too:
        // its result is known beforehand, but skipping the output would move all later draws of a
        // shuffle.
        for (const std::uint32_t bound : {1u, 2u, 8u, 0x80000000u}) {
            size_t taken = 0;
            QCOMPARE(UnbiasedBelow(bound,
                                   [&] {
                                       ++taken;
                                       return 0u;
                                   }),
                     0u);
            QCOMPARE(taken, size_t(1));
        }
    }

    // Each value of a draw below 10 about a tenth of the time, over a long run.
    void boundedDrawsAreEven()
    {
        // The seed is fixed, so this cannot fail by chance on one run and pass on the next.
        Pcg32 generator(7, 1);
        int counts[10] = {};
        constexpr int Draws = 100000;
        for (int i = 0; i < Draws; ++i)
            ++counts[generator.Below(10)];
        // Each count should be near 10000, with a standard deviation of about 95, so the 600
        // allowed either way is more than six deviations. A clear bias shows, ordinary scatter
        // does not.
        for (const int count : counts)
            QVERIFY2(count > Draws / 10 - 600 && count < Draws / 10 + 600, qPrintable(QString::number(count)));
    }

    // The boards that shuffle codes stand for: a shared code must give its board
    // on every machine and every build, so these values never change.
    void goldenBoards_data()
    {
        // A board lists the tile in each cell, from cell 0 on, with tiles numbered from 0. Each
        // size from 3 to 9 has a row for seed 0 and rows for other seeds. When a row fails, the
        // shuffle has changed, and copying the new board into the table would only hide that codes
        // already passed on now lead elsewhere.
        QTest::addColumn<int>("size");
        QTest::addColumn<ShuffleSeed>("seed");
        QTest::addColumn<Cells>("board");
        QTest::newRow("3x3 seed 0x000000000") << 3 << ShuffleSeed(0x000000000ULL) << Cells{7, 3, 4, 5, 6, 8, 2, 0, 1};
        QTest::newRow("3x3 seed 0x000000001") << 3 << ShuffleSeed(0x000000001ULL) << Cells{5, 6, 7, 8, 2, 3, 1, 4, 0};
        QTest::newRow("3x3 seed 0x7FFFFFFFF") << 3 << ShuffleSeed(0x7FFFFFFFFULL) << Cells{5, 7, 2, 8, 6, 4, 1, 0, 3};
        QTest::newRow("3x3 seed 0x00134DA15") << 3 << ShuffleSeed(0x00134DA15ULL) << Cells{4, 3, 0, 6, 8, 7, 5, 2, 1};
        QTest::newRow("4x4 seed 0x000000000")
            << 4 << ShuffleSeed(0x000000000ULL) << Cells{8, 5, 12, 6, 4, 9, 2, 15, 14, 3, 0, 11, 10, 13, 7, 1};
        QTest::newRow("4x4 seed 0x123456789")
            << 4 << ShuffleSeed(0x123456789ULL) << Cells{5, 11, 3, 15, 0, 8, 7, 4, 12, 2, 1, 6, 14, 10, 13, 9};
        QTest::newRow("4x4 seed 0x7FFFFFFFF")
            << 4 << ShuffleSeed(0x7FFFFFFFFULL) << Cells{11, 7, 4, 8, 6, 5, 10, 2, 14, 13, 3, 1, 0, 9, 12, 15};
        QTest::newRow("5x5 seed 0x000000000")
            << 5 << ShuffleSeed(0x000000000ULL)
            << Cells{4, 18, 22, 6, 15, 10, 24, 9, 20, 13, 1, 2, 11, 17, 14, 7, 23, 19, 5, 3, 0, 16, 8, 12, 21};
        QTest::newRow("5x5 seed 0x00000001F")
            << 5 << ShuffleSeed(0x00000001FULL)
            << Cells{24, 4, 6, 15, 22, 11, 1, 19, 14, 16, 17, 12, 5, 7, 8, 21, 2, 20, 18, 3, 13, 0, 9, 10, 23};
        QTest::newRow("5x5 seed 0x5A5A5A5A5")
            << 5 << ShuffleSeed(0x5A5A5A5A5ULL)
            << Cells{24, 7, 10, 8, 5, 6, 19, 17, 13, 11, 23, 14, 0, 1, 22, 15, 20, 4, 18, 2, 16, 3, 21, 9, 12};
        QTest::newRow("6x6 seed 0x000000000")
            << 6 << ShuffleSeed(0x000000000ULL)
            << Cells{22, 25, 14, 9,  16, 24, 30, 19, 15, 26, 35, 11, 10, 7, 23, 34, 2,  5,
                     13, 32, 31, 27, 28, 21, 33, 3,  4,  29, 17, 0,  20, 8, 18, 1,  12, 6};
        QTest::newRow("6x6 seed 0x03B9ACA07")
            << 6 << ShuffleSeed(0x03B9ACA07ULL)
            << Cells{19, 14, 16, 24, 12, 4, 10, 11, 30, 3,  17, 7,  32, 6, 13, 15, 33, 20,
                     22, 28, 8,  18, 25, 1, 35, 31, 26, 29, 27, 23, 2,  5, 34, 21, 9,  0};
        QTest::newRow("6x6 seed 0x7FFFFFFFF")
            << 6 << ShuffleSeed(0x7FFFFFFFFULL)
            << Cells{14, 15, 32, 0, 9,  33, 2,  13, 30, 8,  1,  31, 11, 21, 28, 4,  25, 17,
                     34, 29, 27, 7, 16, 26, 22, 24, 10, 20, 18, 23, 12, 5,  3,  19, 35, 6};
        QTest::newRow("7x7 seed 0x000000000")
            << 7 << ShuffleSeed(0x000000000ULL)
            << Cells{37, 18, 9,  33, 6,  19, 44, 12, 28, 20, 11, 23, 22, 14, 15, 34, 29, 5, 31, 13, 21, 8, 36, 25, 38,
                     30, 48, 24, 1,  46, 4,  39, 32, 40, 35, 41, 2,  45, 0,  43, 47, 42, 7, 27, 16, 26, 3, 10, 17};
        // 0x400000000 has only the highest of the 35 bits set. A shuffle that kept just the low 32
        // bits would give the board of seed 0 above.
        QTest::newRow("7x7 seed 0x400000000")
            << 7 << ShuffleSeed(0x400000000ULL)
            << Cells{12, 43, 10, 17, 1,  27, 2,  3,  14, 8,  15, 25, 20, 19, 23, 36, 21, 22, 24, 41, 7,  9, 28, 48, 26,
                     47, 31, 39, 6,  33, 34, 44, 18, 30, 38, 40, 29, 13, 37, 42, 46, 0,  4,  16, 11, 35, 5, 32, 45};
        QTest::newRow("7x7 seed 0x2B1E5C9D3")
            << 7 << ShuffleSeed(0x2B1E5C9D3ULL)
            << Cells{39, 0,  1, 38, 11, 12, 4,  8,  7,  17, 10, 23, 28, 32, 40, 16, 31, 30, 20, 25, 34, 21, 41, 27, 15,
                     35, 13, 5, 6,  22, 37, 24, 43, 42, 33, 36, 29, 18, 44, 47, 26, 48, 14, 9,  3,  2,  45, 46, 19};
        QTest::newRow("8x8 seed 0x000000000")
            << 8 << ShuffleSeed(0x000000000ULL)
            << Cells{0,  18, 26, 28, 6,  61, 24, 8,  41, 19, 33, 25, 20, 1,  15, 3,  45, 38, 59, 13, 23, 21,
                     43, 22, 16, 17, 35, 47, 30, 27, 40, 49, 46, 48, 5,  62, 36, 42, 37, 29, 51, 14, 57, 53,
                     50, 58, 12, 54, 52, 4,  11, 32, 44, 63, 39, 56, 2,  9,  10, 34, 31, 60, 7,  55};
        QTest::newRow("8x8 seed 0x00000FFFF")
            << 8 << ShuffleSeed(0x00000FFFFULL)
            << Cells{6,  14, 9,  56, 8,  11, 41, 23, 20, 16, 27, 13, 19, 0,  21, 46, 38, 30, 31, 15, 18, 34,
                     26, 36, 45, 33, 24, 49, 25, 42, 55, 37, 35, 59, 54, 44, 39, 32, 53, 40, 57, 47, 60, 62,
                     12, 43, 58, 1,  7,  50, 52, 48, 61, 4,  5,  63, 29, 28, 51, 2,  3,  17, 10, 22};
        QTest::newRow("8x8 seed 0x7FFFFFFFF")
            << 8 << ShuffleSeed(0x7FFFFFFFFULL)
            << Cells{3,  14, 4,  12, 61, 19, 48, 63, 17, 1,  18, 5,  60, 13, 58, 20, 23, 38, 11, 35, 10, 29,
                     22, 16, 8,  32, 30, 33, 42, 28, 37, 21, 31, 47, 26, 53, 27, 25, 36, 41, 54, 50, 6,  51,
                     34, 43, 45, 52, 2,  24, 59, 7,  44, 55, 39, 40, 56, 9,  0,  46, 15, 49, 57, 62};
        QTest::newRow("9x9 seed 0x000000000")
            << 9 << ShuffleSeed(0x000000000ULL)
            << Cells{77, 33, 5,  80, 29, 31, 22, 10, 8,  13, 30, 11, 4,  39, 42, 23, 17, 18, 20, 37, 19,
                     47, 50, 36, 24, 60, 25, 38, 63, 26, 12, 28, 57, 16, 43, 44, 46, 62, 35, 45, 78, 41,
                     66, 58, 53, 32, 55, 34, 40, 51, 79, 14, 52, 15, 70, 9,  65, 49, 1,  48, 69, 59, 64,
                     61, 74, 67, 54, 68, 21, 56, 0,  71, 2,  3,  73, 7,  75, 76, 6,  27, 72};
        QTest::newRow("9x9 seed 0x00135295F")
            << 9 << ShuffleSeed(0x00135295FULL)
            << Cells{39, 17, 12, 40, 13, 3,  35, 43, 25, 31, 49, 27, 21, 37, 19, 44, 52, 10, 57, 34, 51,
                     29, 32, 42, 20, 30, 48, 33, 58, 60, 62, 41, 63, 38, 47, 50, 54, 67, 69, 55, 61, 56,
                     53, 75, 36, 80, 0,  74, 45, 68, 7,  59, 71, 72, 5,  73, 11, 64, 22, 46, 4,  76, 79,
                     77, 1,  6,  66, 70, 8,  9,  26, 65, 28, 15, 16, 18, 24, 78, 2,  14, 23};
        QTest::newRow("9x9 seed 0x6D2B79F5A")
            << 9 << ShuffleSeed(0x6D2B79F5AULL)
            << Cells{4,  78, 6,  1,  8,  9,  22, 23, 76, 26, 32, 3,  46, 20, 42, 24, 7,  5,  18, 28, 27,
                     35, 37, 50, 16, 15, 31, 30, 40, 33, 41, 57, 59, 34, 48, 29, 44, 49, 25, 62, 43, 51,
                     21, 52, 36, 56, 67, 38, 53, 55, 69, 45, 39, 64, 54, 63, 73, 58, 77, 65, 61, 60, 79,
                     72, 2,  66, 74, 68, 12, 11, 70, 47, 19, 0,  75, 14, 13, 10, 71, 80, 17};
    }

    void goldenBoards()
    {
        QFETCH(int, size);
        QFETCH(ShuffleSeed, seed);
        QFETCH(Cells, board);
        QCOMPARE(ShuffledBy(size, seed), board);
    }

    // Reseeding starts the seed's numbers over: every shuffle with one source is
    // the same; only the seed's 35 bits count.
    void aSeedIsItsShuffle()
    {
        // One source serves both shuffles, and the second would go on from where the first stopped
        // if Putanica did not start the seed's numbers over.
        ShuffleRandom random(0x123456789);
        std::vector<int> first;
        std::vector<int> second;
        // The shifts themselves are recorded, three numbers each, so a difference in order shows
        // even where the boards would come out alike.
        Putanica(6, random, [&](int kind, int col, int row) { first.insert(first.end(), {kind, col, row}); });
        Putanica(6, random, [&](int kind, int col, int row) { second.insert(second.end(), {kind, col, row}); });
        QCOMPARE(first, second);
        // Bit 40 lies above the 35 that count, so setting it must leave the board as it was.
        QCOMPARE(ShuffledBy(6, 0x123456789 | (ShuffleSeed(1) << 40)), ShuffledBy(6, 0x123456789));
    }

    // Neighbouring seeds give boards of their own.
    void seedsGiveDifferentBoards()
    {
        // The boards are kept as QList because QSet needs a hash function, which Qt has for
        // QList<int> but not for std::vector<int>.
        QSet<QList<int>> boards;
        // These seeds differ only in their lowest eight bits, the hardest case for a generator
        // that spreads its seed badly.
        for (ShuffleSeed seed = 0; seed < 200; ++seed) {
            const Cells board = ShuffledBy(5, seed);
            boards.insert(QList<int>(board.begin(), board.end()));
        }
        QCOMPARE(boards.size(), 200);
    }

    void freshSeedsAre35Bits()
    {
        // Fresh seeds are different on every run, so the checks are chosen to hold with all but
        // certainty for evenly spread seeds.
        QSet<ShuffleSeed> seeds;
        ShuffleSeed all = 0;
        for (int i = 0; i < 64; ++i) {
            const ShuffleSeed seed = FreshShuffleSeed();
            QVERIFY(seed <= ShuffleSeedMask);
            seeds.insert(seed);
            // Gathers the bits seen in any seed. A bit that is never set stays missing here,
            // though each seed alone would look right.
            all |= seed;
        }
        // Up to three repeats pass. Among 64 even draws from 2^35 values even one is very
        // unlikely, so a failure means the seeds come from a far smaller set.
        QVERIFY(seeds.size() > 60);
        // An evenly drawn bit stays 0 in all 64 seeds with a chance of 1 in 2^64.
        QCOMPARE(all, ShuffleSeedMask);
    }
};

QTEST_GUILESS_MAIN(TestSeededShuffle)
#include "test_seeded_shuffle.moc"
