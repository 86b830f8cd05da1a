#include "board/BeamSolver.h"
#include "board/BoardModel.h"
#include "board/FourByFourSolver.h"
#include "board/Move.h"
#include "board/Solver.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace {

using Board = std::array<int, BoardCells>;

BoardState GameShuffle(int n, unsigned seed)
{
    class Seeded final : public RandomSource {
    public:
        explicit Seeded(unsigned s) : seed_(s) {}
        void Reseed() override { engine_.seed(seed_); }
        int Below(int bound) override { return int(engine_() % unsigned(bound)); }

    private:
        unsigned seed_;
        std::mt19937 engine_;
    } random(seed);
    BoardState state;
    state.Reset(n);
    Putanica(n, random, [&](int kind, int col, int row) { state.Shift(kind, col, row); });
    return state;
}

const FinishFrom NoFinish = [](const int*) -> std::optional<std::vector<Move>> { return std::nullopt; };

const auto Far = [] { return std::chrono::steady_clock::now() + std::chrono::minutes(1); };

}  // namespace

class TestBeamSolver : public QObject {
    Q_OBJECT

private slots:
    void shortSolutionsOfGameShuffles_data();
    void shortSolutionsOfGameShuffles();
    void fourByFourNearlyShortest();
    void outOfTimeFinishesFromTheNearestBoard();
    void cancelledBeforeTheCall();
    void cancelFromAnotherThreadStopsTheSearch();
};

void TestBeamSolver::shortSolutionsOfGameShuffles_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("maxShifts");
    // Well inside what the hints are meant to reach: 40 at 5×5, 2.5·10N above.
    for (unsigned seed : {1u, 2u, 3u}) {
        QTest::addRow("5x5, seed %u", seed) << 5 << seed << 40;
        QTest::addRow("6x6, seed %u", seed) << 6 << seed << 150;
        QTest::addRow("7x7, seed %u", seed) << 7 << seed << 175;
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
    const Solution solution = Solve(n, start.Board, cancel);
    QCOMPARE(solution.status, SolveStatus::Solved);
    QVERIFY(!solution.optimal);
    BoardState state = start;
    for (const Move& move : solution.moves)
        ApplyMove(state, move);
    QVERIFY(state.IsSolved());
    // The beam has a time budget: a sanitizer build reaches a fraction of its
    // boards in it, so only the optimized build's lengths say how short they are.
#ifndef PELMORA_SLOW_BUILD
    QVERIFY2(ShiftCount(solution.moves) <= maxShifts,
             qPrintable(QStringLiteral("%1 shifts").arg(ShiftCount(solution.moves))));
#else
    Q_UNUSED(maxShifts);
#endif
}

// What a 4×4 hint falls back on when the shortest search runs out of time: as
// long as the shortest solution, or nearly.
void TestBeamSolver::fourByFourNearlyShortest()
{
    const std::atomic<bool> cancel{false};
    for (unsigned seed : {21u, 22u, 23u, 24u}) {
        const BoardState start = GameShuffle(4, seed);
        const OptimalResult shortest = SolveFourByFour(start.Board.data(), cancel, std::chrono::minutes(1));
        QCOMPARE(shortest.outcome, OptimalOutcome::Found);
        const auto beam = SolveByBeam(4, start.Board.data(), 1000, 99, NoFinish, cancel, Far());
        QVERIFY(beam);
        BoardState state = start;
        for (const Move& move : *beam)
            ApplyMove(state, move);
        QVERIFY(state.IsSolved());
        QVERIFY2(ShiftCount(*beam) <= ShiftCount(shortest.moves) + 1,
                 qPrintable(QStringLiteral("%1 against %2").arg(ShiftCount(*beam)).arg(ShiftCount(shortest.moves))));
    }
}

// A deadline already past leaves the start as the nearest board: the answer is
// the finishing solver's from there, and it is kept only within the limit.
void TestBeamSolver::outOfTimeFinishesFromTheNearestBoard()
{
    const BoardState start = GameShuffle(5, 9);
    const std::atomic<bool> cancel{false};
    const std::vector<Move> fromStart{{RowLeft, 1, 1}, {ColumnUp, 2, 1}};
    Board finishedFrom{};
    const FinishFrom finish = [&](const int* cells) -> std::optional<std::vector<Move>> {
        std::copy(cells, cells + 25, finishedFrom.begin());
        return fromStart;
    };
    const auto past = std::chrono::steady_clock::now();
    QCOMPARE(SolveByBeam(5, start.Board.data(), 100, 99, finish, cancel, past), std::optional(fromStart));
    QVERIFY(std::equal(finishedFrom.begin(), finishedFrom.begin() + 25, start.Board.begin()));
    QCOMPARE(SolveByBeam(5, start.Board.data(), 100, 1, finish, cancel, past), std::nullopt);
}

void TestBeamSolver::cancelledBeforeTheCall()
{
    const std::atomic<bool> cancel{true};
    for (int n = 5; n <= 9; ++n)
        QCOMPARE(SolveByBeam(n, GameShuffle(n, 4).Board.data(), 100, 999, NoFinish, cancel, Far()), std::nullopt);
}

// A wide beam on 7×7 boards, one after another, stopped from another thread:
// seen within a few milliseconds (once the size's tables are there: they are
// built when a game of that size starts).
void TestBeamSolver::cancelFromAnotherThreadStopsTheSearch()
{
    const std::atomic<bool> cancelled{true};
    SolveByBeam(7, GameShuffle(7, 0).Board.data(), 1, 1, NoFinish, cancelled, Far());
    std::atomic<bool> cancel{false};
    std::atomic<bool> started{false};
    std::optional<std::vector<Move>> last;
    std::chrono::steady_clock::time_point returned;
    std::thread search([&] {
        for (unsigned seed = 0; seed < 1000; ++seed) {
            started = true;
            last = SolveByBeam(7, GameShuffle(7, seed).Board.data(), 2000, 999, NoFinish, cancel, Far());
            if (cancel)
                break;
        }
        returned = std::chrono::steady_clock::now();
    });
    while (!started)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto setAt = std::chrono::steady_clock::now();
    cancel = true;
    search.join();
    QCOMPARE(last, std::nullopt);
    QVERIFY(returned - setAt < std::chrono::milliseconds(100));
}

QTEST_GUILESS_MAIN(TestBeamSolver)
#include "test_beam_solver.moc"
