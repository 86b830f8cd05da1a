#include "board/game/BoardModel.h"
#include "board/game/Move.h"
#include "board/solver/SearchBudget.h"
#include "board/solver/Solver.h"
#include "tests/support/ProcessorTime.h"
#include "tests/support/ScriptedRandom.h"

#include <QHash>
#include <QTest>
#include <queue>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace {

using Board = std::array<int, BoardCells>;

// A sanitizer build solves some fifty times slower: from 5×5 on it checks one
// real shuffle of each size, and fewer 3×3 boards, leaving the rest to the
// optimized build.
#ifdef PELMORA_SLOW_BUILD
constexpr bool SlowBuild = true;
#else
constexpr bool SlowBuild = false;
#endif

QByteArray KeyOf(const Board& board, int n)
{
    QByteArray key(n * n, 0);
    for (int c = 0; c < n * n; ++c)
        key[c] = char(board[c]);
    return key;
}

// Every N×N board the shifts reach, with its distance from the solved one, found
// by a plain breadth-first search over BoardState's own shifts.
QHash<QByteArray, int> DistancesFromSolved(int n)
{
    QHash<QByteArray, int> distance;
    BoardState solved;
    solved.Reset(n);
    std::queue<BoardState> queue;
    queue.push(solved);
    distance.insert(KeyOf(solved.Board, n), 0);
    while (!queue.empty()) {
        const BoardState state = queue.front();
        queue.pop();
        const int d = distance.value(KeyOf(state.Board, n));
        for (int kind = 0; kind < 4; ++kind) {
            for (int line = 0; line < n; ++line) {
                BoardState next = state;
                next.Shift(kind, line, line);
                const QByteArray key = KeyOf(next.Board, n);
                if (!distance.contains(key)) {
                    distance.insert(key, d + 1);
                    queue.push(next);
                }
            }
        }
    }
    return distance;
}

const QHash<QByteArray, int>& ThreeByThreeDistances()
{
    static const QHash<QByteArray, int> distances = DistancesFromSolved(3);
    return distances;
}

Board BoardOf(int n, const QByteArray& key)
{
    BoardState state;
    state.Reset(n);
    for (int c = 0; c < key.size(); ++c)
        state.Board[c] = key[c];
    return state.Board;
}

BoardState Solved(int n)
{
    BoardState state;
    state.Reset(n);
    return state;
}

BoardState Scrambled(int n, int shifts, unsigned seed)
{
    BoardState state = Solved(n);
    std::mt19937 engine(seed);
    for (int k = 0; k < shifts; ++k) {
        const int line = int(engine() % unsigned(n));
        state.Shift(int(engine() % 4), line, line);
    }
    return state;
}

BoardState Swapped(int n, int a, int b)
{
    BoardState state = Solved(n);
    std::swap(state.Board[a], state.Board[b]);
    return state;
}

} // namespace

class TestSolver : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void shiftsSolveTheBoard_data();
    void shiftsSolveTheBoard();
    void twoByTwoIsOptimal();
    void threeByThreeIsOptimal();
    void threeByThreeReachesHalfThePermutations();
    void unsolvableBoardIsReported_data();
    void unsolvableBoardIsReported();
    void cancelledBeforeTheCall();
    void cancelFromAnotherThreadStopsTheSearch();
};

// The searches that have a time budget for a player go as far as a quiet
// machine takes them, whatever the load: the same answer on every run.
void TestSolver::initTestCase()
{
    BoundSearchesByWork();
}

void TestSolver::shiftsSolveTheBoard_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<Board>("board");
    QTest::addColumn<int>("maxShifts");
    for (int n = MinBoardSize; n <= MaxBoardSize; ++n) {
        const QByteArray size = QByteArray::number(n) + "x" + QByteArray::number(n);
        QTest::newRow(size + " solved") << n << Solved(n).Board << 0;
        for (int kind = 0; kind < 4; ++kind) {
            BoardState state = Solved(n);
            state.Shift(kind, n - 1, n - 1);
            QTest::newRow(size + " one shift, kind " + QByteArray::number(kind)) << n << state.Board << 1;
        }
        // Above the menu's 9×9 the reduction's solutions grow with N³ (N² tiles,
        // each taken up to N/2 cells out of its row and back).
        const int shuffledBound = n <= 9 ? 40 * n : 6 * n * n;
        const int scrambledBound = n <= 9 ? 60 * n : 8 * n * n;
        QTest::newRow(size + " shuffled, seed 7") << n << GameShuffle(n, 7).Board << shuffledBound;
        if (SlowBuild && n >= 5)
            continue;
        QTest::newRow(size + " shuffled, seed 2024") << n << GameShuffle(n, 2024).Board << shuffledBound;
        QTest::newRow(size + " scrambled by 5000 shifts")
            << n << Scrambled(n, 5000, 99u + unsigned(n)).Board << scrambledBound;
        if (n % 2 == 0)
            QTest::newRow(size + " two tiles swapped") << n << Swapped(n, 0, n * n - 1).Board << scrambledBound;
    }
}

void TestSolver::shiftsSolveTheBoard()
{
    QFETCH(int, n);
    QFETCH(Board, board);
    QFETCH(int, maxShifts);
    const std::atomic<bool> cancel{false};
    const Solution solution = Solve(n, board, cancel);
    QCOMPARE(solution.status, SolveStatus::Solved);
    BoardState state = Solved(n);
    state.Board = board;
    for (const Move& move : solution.moves) {
        QVERIFY(move.cells >= 1 && move.cells <= n / 2);
        QVERIFY(move.line >= 0 && move.line < n);
        ApplyMove(state, move);
    }
    QVERIFY(state.IsSolved());
    QVERIFY2(ShiftCount(solution.moves) <= maxShifts,
             qPrintable(QStringLiteral("%1 shifts").arg(ShiftCount(solution.moves))));
}

// Every board a 2×2 game can show (all 24: a shift of a two-cell line is a swap,
// an odd permutation) against the test's own search.
void TestSolver::twoByTwoIsOptimal()
{
    const QHash<QByteArray, int> distances = DistancesFromSolved(2);
    QCOMPARE(distances.size(), 24);
    const std::atomic<bool> cancel{false};
    for (auto it = distances.cbegin(); it != distances.cend(); ++it) {
        const Solution solution = Solve(2, BoardOf(2, it.key()), cancel);
        QCOMPARE(solution.status, SolveStatus::Solved);
        QCOMPARE(ShiftCount(solution.moves), it.value());
        BoardState state = Solved(2);
        state.Board = BoardOf(2, it.key());
        for (const Move& move : solution.moves)
            ApplyMove(state, move);
        QVERIFY(state.IsSolved());
    }
}

// Against the test's own search: the farthest boards, and a sample of the rest.
void TestSolver::threeByThreeIsOptimal()
{
    const auto& distances = ThreeByThreeDistances();
    const int sampleEvery = SlowBuild ? 400 : 40;
    int farthest = 0;
    for (auto it = distances.cbegin(); it != distances.cend(); ++it)
        farthest = std::max(farthest, it.value());
    const std::atomic<bool> cancel{false};
    int checked = 0;
    int farthestChecked = 0;
    for (auto it = distances.cbegin(); it != distances.cend(); ++it) {
        const bool isFarthest = it.value() == farthest;
        if (!isFarthest && qHash(it.key()) % unsigned(sampleEvery) != 0)
            continue;
        const Solution solution = Solve(3, BoardOf(3, it.key()), cancel);
        QCOMPARE(solution.status, SolveStatus::Solved);
        QCOMPARE(ShiftCount(solution.moves), it.value());
        BoardState state = Solved(3);
        state.Board = BoardOf(3, it.key());
        for (const Move& move : solution.moves)
            ApplyMove(state, move);
        QVERIFY(state.IsSolved());
        ++checked;
        farthestChecked += isFarthest;
    }
    QVERIFY(farthestChecked > 0);
    QVERIFY(checked > 160000 / sampleEvery);
}

// Every shift of a 3×3 board is a 3-cycle, an even permutation: only the 9!/2
// even boards are reachable, and all of them are.
void TestSolver::threeByThreeReachesHalfThePermutations()
{
    QCOMPARE(ThreeByThreeDistances().size(), 362880 / 2);
    for (auto it = ThreeByThreeDistances().cbegin(); it != ThreeByThreeDistances().cend(); ++it)
        QVERIFY(IsSolvable(3, BoardOf(3, it.key())));
}

void TestSolver::unsolvableBoardIsReported_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<Board>("board");
    for (int n : {3, 5, 7, 9})
        QTest::newRow(QByteArray::number(n) + "x" + QByteArray::number(n) + " two tiles swapped")
            << n << Swapped(n, 1, n * n - 2).Board;
    BoardState shuffledThenSwapped = GameShuffle(5, 3);
    std::swap(shuffledThenSwapped.Board[0], shuffledThenSwapped.Board[7]);
    QTest::newRow("5x5 shuffled, then two tiles swapped") << 5 << shuffledThenSwapped.Board;
    BoardState twice = Solved(4);
    twice.Board[3] = twice.Board[2];
    QTest::newRow("4x4 one tile twice") << 4 << twice.Board;
    BoardState outside = Solved(6);
    outside.Board[10] = 36;
    QTest::newRow("6x6 a tile from outside the board") << 6 << outside.Board;
}

void TestSolver::unsolvableBoardIsReported()
{
    QFETCH(int, n);
    QFETCH(Board, board);
    const std::atomic<bool> cancel{false};
    QVERIFY(!IsSolvable(n, board));
    const Solution solution = Solve(n, board, cancel);
    QCOMPARE(solution.status, SolveStatus::Unsolvable);
    QVERIFY(solution.moves.empty());
}

void TestSolver::cancelledBeforeTheCall()
{
    const std::atomic<bool> cancel{true};
    for (int n = MinBoardSize; n <= MaxBoardSize; ++n) {
        const Solution solution = Solve(n, Scrambled(n, 500, 5).Board, cancel);
        QCOMPARE(solution.status, SolveStatus::Cancelled);
        QVERIFY(solution.moves.empty());
    }
}

// The flag set while 9×9 boards are being solved one after another: the solver
// notices it within the solve under way.
void TestSolver::cancelFromAnotherThreadStopsTheSearch()
{
    std::atomic<bool> cancel{false};
    std::atomic<bool> started{false};
    std::atomic<int> solved{0};
    SolveStatus last = SolveStatus::Solved;
    std::chrono::nanoseconds returned{};
    std::thread solver([&] {
        for (unsigned seed = 0; seed < 100000; ++seed) {
            const Solution solution = Solve(9, Scrambled(9, 500, seed).Board, cancel);
            started = true;
            last = solution.status;
            if (last == SolveStatus::Cancelled)
                break;
            ++solved;
        }
        returned = OwnProcessorTime();
    });
    while (!started)
        std::this_thread::yield();
    const auto setAt = ProcessorTimeOf(solver);
    cancel = true;
    solver.join();
    QCOMPARE(last, SolveStatus::Cancelled);
    QVERIFY(solved < 100000);
    // In the solver's own processor time, however long a loaded machine keeps
    // it waiting.
    QVERIFY(returned - setAt < std::chrono::seconds(1));
}

QTEST_GUILESS_MAIN(TestSolver)
#include "test_solver.moc"
