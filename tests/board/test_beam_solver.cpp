#include "board/game/BoardModel.h"
#include "board/game/Move.h"
#include "board/solver/BeamSolver.h"
#include "board/solver/BlockDistances.h"
#include "board/solver/FourByFourSolver.h"
#include "board/solver/SearchBudget.h"
#include "board/solver/Solver.h"
#include "tests/support/ProcessorTime.h"
#include "tests/support/ScriptedRandom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <unordered_set>

namespace {

using Board = std::array<int, BoardCells>;

const FinishFrom NoFinish = [](const int*) -> std::optional<std::vector<Move>> { return std::nullopt; };

// A search's answer as it is when nothing cuts it short.
SearchBudget Unbounded()
{
    return SearchBudget::OfWork(std::numeric_limits<long long>::max());
}

// How soon a search or a build must see its cancel, in its thread's processor
// time: a few milliseconds, a sanitizer build's fifty times as many.
constexpr auto CancelSeenWithin = std::chrono::seconds(1);

} // namespace

class TestBeamSolver : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void blockDistancesMatchAWholeBoardSearch();
    void damagedTableCacheIsRebuilt();
    void largeSizesDoNotWaitForTheirTables();
    void shortSolutionsOfGameShuffles_data();
    void shortSolutionsOfGameShuffles();
    void fourByFourNearlyShortest();
    void outOfTimeFinishesFromTheNearestBoard_data();
    void outOfTimeFinishesFromTheNearestBoard();
    void cancelledBeforeTheCall();
    void cancelFromAnotherThreadStopsTheSearch();
};

// The hints' searches go as far as a quiet machine takes them in their time,
// whatever the load: their answers' lengths are the same on every run.
void TestBeamSolver::initTestCase()
{
    BoundSearchesByWork();
}

// The table of a block against a search of every whole 3×3 board from solved:
// an arrangement's distance is that of the nearest board with the block's
// tiles in those cells, whatever the rest.
void TestBeamSolver::blockDistancesMatchAWholeBoardSearch()
{
    const std::vector<std::vector<int>> blocks{{0, 1}, {0, 3}, {0, 1, 3}, {0, 1, 3, 4}, {4, 5, 7, 8}};
    std::vector<std::vector<int>> expected(blocks.size());
    for (size_t b = 0; b < blocks.size(); ++b)
        expected[b].assign(size_t(std::pow(9, blocks[b].size())), -1);
    // Each board seen, by its nine cells packed four bits each.
    const auto keyOf = [](const BoardState& state) {
        std::uint64_t key = 0;
        for (int c = 0; c < 9; ++c)
            key = key << 4 | std::uint64_t(state.Board[size_t(c)]);
        return key;
    };
    std::unordered_set<std::uint64_t> seen;
    BoardState solved;
    solved.Reset(3);
    std::vector<BoardState> layer{solved};
    seen.insert(keyOf(solved));
    for (int depth = 0; !layer.empty(); ++depth) {
        std::vector<BoardState> next;
        for (const BoardState& state : layer) {
            for (size_t b = 0; b < blocks.size(); ++b) {
                int index = 0;
                for (size_t i = blocks[b].size(); i-- > 0;) {
                    const int cell = int(std::find(state.Board.begin(), state.Board.begin() + 9, blocks[b][i])
                                         - state.Board.begin());
                    index = index * 9 + cell;
                }
                if (expected[b][size_t(index)] < 0)
                    expected[b][size_t(index)] = depth;
            }
            for (const ShiftKind kind : {RowRight, RowLeft, ColumnDown, ColumnUp}) {
                for (int line = 0; line < 3; ++line) {
                    BoardState moved = state;
                    ApplyMove(moved, Move{kind, line, 1});
                    if (seen.insert(keyOf(moved)).second)
                        next.push_back(moved);
                }
            }
        }
        layer = std::move(next);
    }
    for (size_t b = 0; b < blocks.size(); ++b) {
        const std::optional<QByteArray> table = BlockDistances(3, blocks[b], std::atomic<bool>{false});
        QVERIFY(table);
        QCOMPARE(table->size(), qsizetype(expected[b].size()));
        for (size_t index = 0; index < expected[b].size(); ++index) {
            const int want = expected[b][index];
            // Two tiles of a block in one cell is no arrangement.
            if (want < 0)
                QCOMPARE(std::uint8_t(table->at(qsizetype(index))), std::uint8_t(0xFF));
            else
                QCOMPARE(int(std::uint8_t(table->at(qsizetype(index)))), want);
        }
    }
    const std::atomic<bool> cancelled{true};
    QCOMPARE(BlockDistances(5, {0, 1, 5, 6}, cancelled), std::nullopt);
}

// A 6×6 table file cut short, or with a byte changed, is not used: the tables
// are built again, written back whole, and the hints are as before.
void TestBeamSolver::damagedTableCacheIsRebuilt()
{
    const QString folder = qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/Tandrel");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/solver-beam-6x6.bin");
    const qint64 wholeSize = 32 + 36 * 36 * 36 * 36;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(wholeSize, '\1'));
    file.close();
    QVERIFY(PrepareBeamTables(6, std::atomic<bool>{false}));
    QCOMPARE(QFileInfo(path).size(), wholeSize);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(8), QByteArray("PELMTABL"));
    file.close();
    const BoardState start = GameShuffle(6, 1);
    const Solution solution = Solve(6, start.Board, std::atomic<bool>{false});
    BoardState state = start;
    for (const Move& move : solution.moves)
        ApplyMove(state, move);
    QVERIFY(state.IsSolved());
#ifndef PELMORA_SLOW_BUILD
    QVERIFY(ShiftCount(solution.moves) <= 150);
#endif
}

// A 9×9 hint asked for before its tables are ready comes from the reduction
// without making them; a build of them stops soon after its cancel; once they
// are ready, the hint is the beam's, no longer than the reduction's.
void TestBeamSolver::largeSizesDoNotWaitForTheirTables()
{
    const QString cached = qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/Tandrel/solver-beam-9x9.bin");
    QFile::remove(cached);
    const BoardState start = GameShuffle(9, 5);
    const auto solvedIn = [&](const Solution& solution) {
        BoardState state = start;
        for (const Move& move : solution.moves)
            ApplyMove(state, move);
        return solution.status == SolveStatus::Solved && state.IsSolved();
    };
    const std::atomic<bool> alreadyCancelled{true};
    const Solution early = Solve(9, start.Board, std::atomic<bool>{false});
    QVERIFY(solvedIn(early));
    QVERIFY2(!PrepareBeamTables(9, alreadyCancelled), "the hint made the tables it should not wait for");
    QVERIFY(!QFileInfo::exists(cached));

    std::atomic<bool> cancel{false};
    std::atomic<bool> prepared{true};
    std::chrono::nanoseconds returned{};
    std::thread build([&] {
        prepared = PrepareBeamTables(9, cancel);
        returned = OwnProcessorTime();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto setAt = ProcessorTimeOf(build);
    cancel = true;
    build.join();
    QVERIFY(!prepared);
    QVERIFY(returned - setAt < CancelSeenWithin);
    QVERIFY(!QFileInfo::exists(cached));
#ifndef PELMORA_SLOW_BUILD
    QVERIFY(PrepareBeamTables(9, std::atomic<bool>{false}));
    const Solution later = Solve(9, start.Board, std::atomic<bool>{false});
    QVERIFY(solvedIn(later));
    QVERIFY2(ShiftCount(later.moves) <= ShiftCount(early.moves),
             qPrintable(QStringLiteral("%1 against %2").arg(ShiftCount(later.moves)).arg(ShiftCount(early.moves))));
#endif
}

void TestBeamSolver::shortSolutionsOfGameShuffles_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("maxShifts");
    // Well inside what the hints are meant to reach: 40 at 5×5, 2.5·10N above
    // (9×9: largeSizesDoNotWaitForTheirTables).
    for (unsigned seed : {1u, 2u, 3u}) {
        QTest::addRow("5x5, seed %u", seed) << 5 << seed << 40;
        QTest::addRow("6x6, seed %u", seed) << 6 << seed << 150;
        QTest::addRow("7x7, seed %u", seed) << 7 << seed << 175;
        // Its length goal is a median, met with room (about 150).
        QTest::addRow("8x8, seed %u", seed) << 8 << seed << 220;
    }
}

// Through Solve, as a hint asks: the moves solve the board, in few shifts.
void TestBeamSolver::shortSolutionsOfGameShuffles()
{
    QFETCH(int, n);
    QFETCH(unsigned, seed);
    QFETCH(int, maxShifts);
    const BoardState start = GameShuffle(n, seed);
    const std::atomic<bool> cancel{false};
#ifdef PELMORA_SLOW_BUILD
    // The largest tables take the sanitizer build minutes to make; the search
    // over them is the same as below.
    if (n >= 8)
        QSKIP("the 8×8 tables are made in the optimized build only");
#endif
    QVERIFY(PrepareBeamTables(n, cancel));
    const Solution solution = Solve(n, start.Board, cancel);
    QCOMPARE(solution.status, SolveStatus::Solved);
    QVERIFY(!solution.optimal);
    BoardState state = start;
    for (const Move& move : solution.moves)
        ApplyMove(state, move);
    QVERIFY(state.IsSolved());
    QVERIFY2(ShiftCount(solution.moves) <= maxShifts,
             qPrintable(QStringLiteral("%1 shifts").arg(ShiftCount(solution.moves))));
}

// What a 4×4 hint falls back on when the shortest search runs out of time: as
// long as the shortest solution, or nearly.
void TestBeamSolver::fourByFourNearlyShortest()
{
    const std::atomic<bool> cancel{false};
    // A sanitizer build searches some fifty times slower: one board there.
#ifdef PELMORA_SLOW_BUILD
    const std::vector<unsigned> seeds{21u};
#else
    const std::vector<unsigned> seeds{21u, 22u, 23u, 24u};
#endif
    for (unsigned seed : seeds) {
        const BoardState start = GameShuffle(4, seed);
        SearchBudget forShortest = Unbounded();
        const OptimalResult shortest = SolveFourByFour(start.Board.data(), cancel, forShortest);
        QCOMPARE(shortest.outcome, OptimalOutcome::Found);
        SearchBudget forBeam = Unbounded();
        const auto beam = SolveByBeam(4, start.Board.data(), 1000, 99, NoFinish, cancel, forBeam);
        QVERIFY(beam);
        BoardState state = start;
        for (const Move& move : *beam)
            ApplyMove(state, move);
        QVERIFY(state.IsSolved());
        QVERIFY2(ShiftCount(*beam) <= ShiftCount(shortest.moves) + 1,
                 qPrintable(QStringLiteral("%1 against %2").arg(ShiftCount(*beam)).arg(ShiftCount(shortest.moves))));
    }
}

void TestBeamSolver::outOfTimeFinishesFromTheNearestBoard_data()
{
    QTest::addColumn<bool>("byWork");
    QTest::newRow("deadline already past") << false;
    QTest::newRow("no work to spend") << true;
}

// A budget already spent leaves the start as the nearest board: the answer is
// the finishing solver's from there, and it is kept only within the limit.
void TestBeamSolver::outOfTimeFinishesFromTheNearestBoard()
{
    QFETCH(bool, byWork);
    const BoardState start = GameShuffle(5, 9);
    const std::atomic<bool> cancel{false};
    const std::vector<Move> fromStart{{RowLeft, 1, 1}, {ColumnUp, 2, 1}};
    Board finishedFrom{};
    const FinishFrom finish = [&](const int* cells) -> std::optional<std::vector<Move>> {
        std::copy(cells, cells + 25, finishedFrom.begin());
        return fromStart;
    };
    const auto spent
        = [byWork] { return byWork ? SearchBudget::OfWork(0) : SearchBudget::Until(std::chrono::steady_clock::now()); };
    SearchBudget budget = spent();
    QCOMPARE(SolveByBeam(5, start.Board.data(), 100, 99, finish, cancel, budget), std::optional(fromStart));
    QVERIFY(std::equal(finishedFrom.begin(), finishedFrom.begin() + 25, start.Board.begin()));
    budget = spent();
    QCOMPARE(SolveByBeam(5, start.Board.data(), 100, 1, finish, cancel, budget), std::nullopt);
}

void TestBeamSolver::cancelledBeforeTheCall()
{
    const std::atomic<bool> cancel{true};
    for (int n = 5; n <= 9; ++n) {
        SearchBudget budget = Unbounded();
        QCOMPARE(SolveByBeam(n, GameShuffle(n, 4).Board.data(), 100, 999, NoFinish, cancel, budget), std::nullopt);
    }
}

// A wide beam on 7×7 boards, one after another, stopped from another thread:
// seen at once (once the size's tables are there: they are
// built when a game of that size starts).
void TestBeamSolver::cancelFromAnotherThreadStopsTheSearch()
{
    QVERIFY(PrepareBeamTables(7, std::atomic<bool>{false}));
    std::atomic<bool> cancel{false};
    std::atomic<bool> started{false};
    std::optional<std::vector<Move>> last;
    std::chrono::nanoseconds returned{};
    std::thread search([&] {
        for (unsigned seed = 0; seed < 1000; ++seed) {
            started = true;
            SearchBudget budget = Unbounded();
            last = SolveByBeam(7, GameShuffle(7, seed).Board.data(), 2000, 999, NoFinish, cancel, budget);
            if (cancel)
                break;
        }
        returned = OwnProcessorTime();
    });
    while (!started)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto setAt = ProcessorTimeOf(search);
    cancel = true;
    search.join();
    QCOMPARE(last, std::nullopt);
    QVERIFY(returned - setAt < CancelSeenWithin);
}

QTEST_GUILESS_MAIN(TestBeamSolver)
#include "test_beam_solver.moc"
