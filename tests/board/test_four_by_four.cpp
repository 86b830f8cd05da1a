#include "board/game/BoardModel.h"
#include "board/game/Move.h"
#include "board/solver/FourByFourSolver.h"
#include "board/solver/FourByFourTables.h"
#include "board/solver/SearchBudget.h"
#include "board/solver/Solver.h"
#include "tests/support/ProcessorTime.h"
#include "tests/support/ScriptedRandom.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <limits>
#include <random>
#include <thread>
#include <unordered_map>

namespace {

using Board = std::array<int, BoardCells>;
using Cells = std::array<std::uint8_t, 16>;

// The test's own view of a 4×4 board, apart from the solver's: sixteen bytes,
// turned by the game's ShiftCells, keyed by their 64 bits.
std::uint64_t KeyOf(const Cells& cells)
{
    std::uint64_t key = 0;
    for (int c = 0; c < 16; ++c)
        key = key * 16 + cells[c];
    return key;
}

Cells CellsOf(const Board& board)
{
    Cells cells{};
    for (int c = 0; c < 16; ++c)
        cells[c] = std::uint8_t(board[c]);
    return cells;
}

Cells Shifted(Cells cells, int kind, int line)
{
    ShiftCells(cells, 4, kind, line, line);
    return cells;
}

using Ball = std::unordered_map<std::uint64_t, int>;

// Every board within `radius` shifts of `centre`, with its distance.
Ball BallAround(const Cells& centre, int radius)
{
    Ball ball{{KeyOf(centre), 0}};
    std::vector<Cells> frontier{centre};
    for (int depth = 1; depth <= radius; ++depth) {
        std::vector<Cells> next;
        for (const Cells& cells : frontier) {
            for (int kind = 0; kind < 4; ++kind) {
                for (int line = 0; line < 4; ++line) {
                    const Cells after = Shifted(cells, kind, line);
                    if (ball.emplace(KeyOf(after), depth).second)
                        next.push_back(after);
                }
            }
        }
        frontier = std::move(next);
    }
    return ball;
}

Cells SolvedCells()
{
    Cells cells{};
    for (int c = 0; c < 16; ++c)
        cells[c] = std::uint8_t(c);
    return cells;
}

// Boards within five shifts of solved, found once for all tests.
const Ball& NearSolved()
{
    static const Ball ball = BallAround(SolvedCells(), 5);
    return ball;
}

// The distance of a board at most ten shifts from solved: breadth-first from
// both ends, five shifts each way, the shortest meeting.
int DistanceFromBothEnds(const Cells& cells)
{
    const Ball from = BallAround(cells, 5);
    int best = 99;
    for (const auto& [key, depth] : from) {
        const auto there = NearSolved().find(key);
        if (there != NearSolved().end())
            best = std::min(best, depth + there->second);
    }
    return best;
}

// Torus distances of every tile from home, along rows and along columns: a
// column shift moves four tiles one row each, a row shift four tiles one column
// each, so a quarter of each sum (rounded up) bounds the shifts of its kind.
int PlainBound(const Cells& cells)
{
    int rows = 0;
    int columns = 0;
    for (int c = 0; c < 16; ++c) {
        const int dr = std::abs(c / 4 - cells[c] / 4);
        const int dc = std::abs(c % 4 - cells[c] % 4);
        rows += std::min(dr, 4 - dr);
        columns += std::min(dc, 4 - dc);
    }
    return (rows + 3) / 4 + (columns + 3) / 4;
}

// Whether some sequence of at most `left` shifts solves `cells`: depth-first
// under the plain bound, ending in the ball round solved.
bool SolvableWithin(const Cells& cells, int left, int lastKind, int lastLine)
{
    if (left <= 5) {
        const auto there = NearSolved().find(KeyOf(cells));
        return there != NearSolved().end() && there->second <= left;
    }
    if (PlainBound(cells) > left)
        return false;
    static constexpr int undo[4] = {ColumnDown, ColumnUp, RowRight, RowLeft};
    for (int kind = 0; kind < 4; ++kind) {
        for (int line = 0; line < 4; ++line) {
            if (lastKind >= 0 && line == lastLine && kind == undo[lastKind])
                continue;
            if (SolvableWithin(Shifted(cells, kind, line), left - 1, kind, line))
                return true;
        }
    }
    return false;
}

// A search's answer as it is when nothing cuts it short.
SearchBudget Unbounded()
{
    return SearchBudget::OfWork(std::numeric_limits<long long>::max());
}

BoardState Solved4()
{
    BoardState state;
    state.Reset(4);
    return state;
}

// The solution for `state`, checked to solve it; its length in shifts.
int SolvedLength(const BoardState& start)
{
    const std::atomic<bool> cancel{false};
    const Solution solution = Solve(4, start.Board, cancel);
    if (solution.status != SolveStatus::Solved || !solution.optimal)
        return -1;
    BoardState state = start;
    for (const Move& move : solution.moves)
        ApplyMove(state, move);
    return state.IsSolved() ? ShiftCount(solution.moves) : -1;
}

} // namespace

class TestFourByFour : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void optimalNearSolved_data();
    void optimalNearSolved();
    void optimalOnGameShuffles_data();
    void optimalOnGameShuffles();
    void cancelStopsTheSearch();
    void outOfTimeGivesUp();
    void knownSolutionBoundsTheSearch();
    void damagedCacheIsRefused_data();
    void damagedCacheIsRefused();
    void damagedCacheIsRebuilt();

private:
    QTemporaryDir cacheFolder_;
    // A cache file as the game writes it.
    QString goodCache_;
};

void TestFourByFour::initTestCase()
{
    // The game's own searches go as far as a quiet machine takes them in their
    // time, whatever the load.
    BoundSearchesByWork();
    const std::atomic<bool> never{false};
    QVERIFY(WaitForFourByFourTables(never));
    const QString shared = qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/Tandrel/solver-4x4.bin");
    QVERIFY(QFile::exists(shared));
    goodCache_ = cacheFolder_.filePath(QStringLiteral("good.bin"));
    QVERIFY(QFile::copy(shared, goodCache_));
}

// A sanitizer build searches some fifty times slower: it checks the searches'
// memory on the nearer boards and leaves the deep ones to the optimized build.
#ifdef PELMORA_SLOW_BUILD
constexpr int DeepestNearSolved = 6;
#else
constexpr int DeepestNearSolved = 10;
#endif

void TestFourByFour::optimalNearSolved_data()
{
    QTest::addColumn<Board>("board");
    std::mt19937 engine(4);
    for (int shifts = 1; shifts <= DeepestNearSolved; ++shifts) {
        for (int sample = 0; sample < (shifts < 8 ? 2 : 4); ++sample) {
            BoardState state = Solved4();
            for (int k = 0; k < shifts; ++k) {
                const int line = int(engine() % 4);
                state.Shift(int(engine() % 4), line, line);
            }
            QTest::addRow("%d shifts, sample %d", shifts, sample) << state.Board;
        }
    }
}

void TestFourByFour::optimalNearSolved()
{
    QFETCH(Board, board);
    BoardState state = Solved4();
    state.Board = board;
    QCOMPARE(SolvedLength(state), DistanceFromBothEnds(CellsOf(board)));
}

void TestFourByFour::optimalOnGameShuffles_data()
{
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed : {11u, 12u, 13u})
        QTest::addRow("seed %u", seed) << seed;
}

// The solver's length works, and the test's own search finds nothing shorter.
void TestFourByFour::optimalOnGameShuffles()
{
#ifdef PELMORA_SLOW_BUILD
    QSKIP("minutes a shuffle in a sanitizer build; the optimized build checks them");
#endif
    QFETCH(unsigned, seed);
    const BoardState state = GameShuffle(4, seed);
    const int length = SolvedLength(state);
    QVERIFY(length > 0);
    QVERIFY(!SolvableWithin(CellsOf(state.Board), length - 1, -1, -1));
}

// Set from another thread while the search runs: seen within a few milliseconds
// of the search's processor time (it looks every few hundred boards), however
// long a loaded machine keeps it waiting.
void TestFourByFour::cancelStopsTheSearch()
{
    std::atomic<bool> cancel{false};
    const BoardState state = GameShuffle(4, 5);
    std::chrono::nanoseconds returned{};
    OptimalResult result;
    std::thread search([&] {
        SearchBudget budget = Unbounded();
        result = SolveFourByFourOptimally(state.Board.data(), *WaitForFourByFourTables(cancel), cancel, budget);
        returned = OwnProcessorTime();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto setAt = ProcessorTimeOf(search);
    cancel = true;
    search.join();
    QCOMPARE(result.outcome, OptimalOutcome::Cancelled);
    QVERIFY(result.moves.empty());
    QVERIFY(returned - setAt < std::chrono::milliseconds(100));
}

// A search that runs out of its budget says so.
void TestFourByFour::outOfTimeGivesUp()
{
    const std::atomic<bool> cancel{false};
    const BoardState state = GameShuffle(4, 5);
    SearchBudget none = SearchBudget::OfWork(0);
    const OptimalResult result = SolveFourByFour(state.Board.data(), cancel, none);
    QCOMPARE(result.outcome, OptimalOutcome::OutOfTime);
    QVERIFY(result.moves.empty());
}

// Given a solution, the search answers with a shorter one or, when there is
// none, with that one; out of time, with that one too.
void TestFourByFour::knownSolutionBoundsTheSearch()
{
    const std::atomic<bool> cancel{false};
    const FourByFourTables& tables = *WaitForFourByFourTables(cancel);
    const BoardState state = GameShuffle(4, 12);
    SearchBudget budget = Unbounded();
    const OptimalResult shortest = SolveFourByFourOptimally(state.Board.data(), tables, cancel, budget);
    QCOMPARE(shortest.outcome, OptimalOutcome::Found);

    budget = Unbounded();
    const OptimalResult same = SolveFourByFourOptimally(state.Board.data(), tables, cancel, budget, &shortest.moves);
    QCOMPARE(same.outcome, OptimalOutcome::Found);
    QCOMPARE(same.moves, shortest.moves);

    std::vector<Move> longer = shortest.moves;
    longer.push_back(Move{RowRight, 0, 1});
    longer.push_back(Move{RowLeft, 0, 1});
    budget = Unbounded();
    const OptimalResult better = SolveFourByFourOptimally(state.Board.data(), tables, cancel, budget, &longer);
    QCOMPARE(better.outcome, OptimalOutcome::Found);
    QCOMPARE(ShiftCount(better.moves), ShiftCount(shortest.moves));
    BoardState solved = state;
    for (const Move& move : better.moves)
        ApplyMove(solved, move);
    QVERIFY(solved.IsSolved());

    budget = SearchBudget::OfWork(0);
    const OptimalResult late = SolveFourByFourOptimally(state.Board.data(), tables, cancel, budget, &longer);
    QCOMPARE(late.outcome, OptimalOutcome::OutOfTime);
    QCOMPARE(late.moves, longer);
}

void TestFourByFour::damagedCacheIsRefused_data()
{
    QTest::addColumn<qint64>("at");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("cut");
    QTest::newRow("a byte of the table") << qint64(5000000) << QByteArray("\x07") << false;
    QTest::newRow("the checksum") << qint64(24) << QByteArray("\x01\x02") << false;
    QTest::newRow("another version") << qint64(8) << QByteArray("\x63") << false;
    QTest::newRow("another board size") << qint64(12) << QByteArray("\x05") << false;
    QTest::newRow("not a table at all") << qint64(0) << QByteArray("GIF89a") << false;
    QTest::newRow("cut short") << qint64(1000) << QByteArray() << true;
    QTest::newRow("empty") << qint64(0) << QByteArray() << true;
}

// A good file is read even with the flag set; a damaged one is refused, so
// the tables would have to be built, and the flag stops that build at once.
void TestFourByFour::damagedCacheIsRefused()
{
    QFETCH(qint64, at);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, cut);
    const std::atomic<bool> cancelled{true};
    TableSource source = TableSource::Built;
    QVERIFY(LoadOrBuildFourByFourTables(goodCache_, cancelled, &source));
    QCOMPARE(source, TableSource::Cache);
    const QString path = cacheFolder_.filePath(QStringLiteral("damaged.bin"));
    QFile::remove(path);
    QVERIFY(QFile::copy(goodCache_, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    if (cut) {
        QVERIFY(file.resize(at));
    } else {
        QVERIFY(file.seek(at));
        QVERIFY(file.read(bytes.size()) != bytes);
        QVERIFY(file.seek(at));
        file.write(bytes);
    }
    file.close();
    QVERIFY(!LoadOrBuildFourByFourTables(path, cancelled));
}

// The damaged file is built again and written anew, and the next reading takes it.
void TestFourByFour::damagedCacheIsRebuilt()
{
    const QString path = cacheFolder_.filePath(QStringLiteral("rebuilt.bin"));
    QVERIFY(QFile::copy(goodCache_, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(3000000));
    file.write("\x0F\x0F\x0F");
    file.close();
    const std::atomic<bool> cancel{false};
    TableSource source = TableSource::Cache;
    const std::optional<FourByFourTables> tables = LoadOrBuildFourByFourTables(path, cancel, &source);
    QCOMPARE(source, TableSource::Built);
    QVERIFY(tables);
    const BoardState state = GameShuffle(4, 12);
    SearchBudget budget = Unbounded();
    const OptimalResult result = SolveFourByFourOptimally(state.Board.data(), *tables, cancel, budget);
    QCOMPARE(result.outcome, OptimalOutcome::Found);
    QCOMPARE(int(result.moves.size()), SolvedLength(state));
    QFile good(goodCache_);
    QVERIFY(good.open(QIODevice::ReadOnly));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == good.readAll());
    QVERIFY(LoadOrBuildFourByFourTables(path, cancel, &source));
    QCOMPARE(source, TableSource::Cache);
}

QTEST_GUILESS_MAIN(TestFourByFour)
#include "test_four_by_four.moc"
