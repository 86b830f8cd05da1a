// How the boards are solved, and why this way.
//
// 1×1: nothing to do. 2×2: the 4! = 24 boards are searched breadth-first from the
// board itself, in no time; optimal.
//
// 3×3: the 9!/2 = 181 440 boards the shifts reach are few enough for a table of
// their distances from the solved board, built once by a breadth-first search
// (under 0.2 s, in the background from the window's start, then shared by every
// thread); a solve walks downhill through the table and is optimal in one-cell
// shifts, in microseconds.
//
// 4×4: the shortest solution, searched for (FourByFourSolver); when that search
// runs out of time (a rare board far from solved on a busy machine), the beam
// search's answer, most often as short.
//
// 5×5 to 9×9: a beam search (BeamSolver) finds far shorter solutions than the
// reduction below (a half to two thirds as long), finishing with the reduction
// when it stalls or runs out of time; the reduction alone answers until the
// beam's tables are ready.
//
// 4×4 to 14×14 (the menu offers up to 9×9, a stored level up to 14×14): far too
// many boards for any table, and a board shuffled by "Старт" is scrambled for
// real (10×N shifts of whole lines, every draw moves a line), so no bounded
// search finds its way back in time. The solver reduces the board row by row
// instead, and only the last row needs group theory:
//   - all rows but one, tile by tile: a tile goes home by "column down d, row
//     shift, column up d", which passes the rows already home round the tile's
//     row and so leaves them intact; a row is built turned by whichever offset
//     costs least, tiles taken cheapest first, and then turned home. The rows
//     home form a band that grows by the cheaper of the two rows next to it;
//   - the row left over: pure 3-cycles of its cells, each the commutator
//     "column x, row k, column x back, row m-k, column x, row -m, column x back"
//     (4 + |k| + |m-k| + |m| shifts, nothing else moves), chosen greedily by tiles
//     put home per shift, after the turn of the row that costs least; for even N
//     that turn also fixes the parity, since one shift is then odd.
// This never fails on a solvable board. It is cheap (a few milliseconds at 9×9),
// so it is run from all 2N first rows and columns and the shortest answer is
// kept; runs of row turns and of column turns are merged before counting, since
// moves of parallel lines commute. Tiles of one row that the same shift takes to
// their columns go in together, sharing the row shift. Up to 9×9 each row is
// chosen among its cheapest few ways together with the row after it (10×10
// weighs two), which shortens the answer by a few percent; larger boards take
// the cheapest way, to stay quick. A plain greedy choice of the next row
// anywhere on the board, or a look-ahead of one tile, gained little or lost.
// Most shifts go into the rows after the first: each tile there costs the column
// out and back on top of the row shift (at 9×9 about 5 shifts a tile, against 3
// in the first row and in the last).
#include "board/solver/Solver.h"

#include "board/solver/BeamSolver.h"
#include "board/solver/FourByFourSolver.h"
#include "board/solver/FourByFourTables.h"
#include "platform/AppError.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <vector>

namespace {

// The sizes the row-by-row reduction takes.
constexpr int SmallestReduced = 4;
constexpr int LargestSize = MaxBoardSize;
constexpr int MaxCells = LargestSize * LargestSize;

using Cells = std::array<int, MaxCells>;

// A shift in the solver's own form: a whole row (delta > 0 to the right) or a
// whole column (delta > 0 down) by delta cells, either way round the torus.
struct Turn {
    bool row;
    int line;
    int delta;
};

int Wrap(int value, int n)
{
    if (value >= 0 && value < n)
        return value;
    const int rest = value % n;
    return rest < 0 ? rest + n : rest;
}

// One-cell shifts a turn of `delta` cells costs, going the shorter way round.
int Cost(int delta, int n)
{
    const int d = Wrap(delta, n);
    return std::min(d, n - d);
}

// A board being solved: its cells, where each tile lies, and the turns so far.
struct Work {
    int n = 0;
    Cells cell{};
    Cells where{};
    std::vector<Turn> turns;
    int length = 0;

    Work(int size, const Cells& cells) : n(size), cell(cells)
    {
        for (int c = 0; c < n * n; ++c)
            where[cell[c]] = c;
    }

    void Apply(bool row, int line, int delta)
    {
        const int d = Wrap(delta, n);
        if (d == 0)
            return;
        const int first = row ? line * n : line;
        const int step = row ? 1 : n;
        std::array<int, LargestSize> old{};
        for (int k = 0, at = first; k < n; ++k, at += step)
            old[k] = cell[at];
        for (int k = 0, at = first; k < n; ++k, at += step) {
            cell[at] = old[k >= d ? k - d : k - d + n];
            where[cell[at]] = at;
        }
        turns.push_back(Turn{row, line, d <= n / 2 ? d : d - n});
        length += Cost(d, n);
    }
    void Row(int line, int delta) { Apply(true, line, delta); }
    void Column(int line, int delta) { Apply(false, line, delta); }
    int RowOf(int tile) const { return where[tile] / n; }
    int ColumnOf(int tile) const { return where[tile] % n; }
};

// Where a row is being built: row r, whether any other row is home yet (before
// the first one is, a column may turn freely), and how far (either way round) the
// free row nearest to r lies, through which a tile lying in row r in the wrong
// cell is taken out.
struct RowTask {
    int r = 0;
    bool first = true;
    int spare = 1;
};

// Shifts that putting `tile` into row r at column c costs (see Insert).
int InsertCost(const Work& w, const RowTask& task, int tile, int c)
{
    const int n = w.n;
    const int r = task.r;
    const int i = w.RowOf(tile);
    const int j = w.ColumnOf(tile);
    if (i == r)
        return (task.first ? 2 : 4 * Cost(task.spare, n)) + Cost(c - j, n);
    if (task.first)
        return Cost(c - j, n) + Cost(r - i, n);
    return 2 * Cost(i - r, n) + (j == c ? 2 : Cost(c - j, n));
}

// Puts `tile` into cell (r, c), leaving the rows home and every other cell of
// row r where they are. Column c is turned to bring the cell (r, c) to the
// tile's row and back: the rows home in it pass round the tile's row, since only
// the cell (r, c) of the column lands there.
void Insert(Work& w, const RowTask& task, int tile, int c)
{
    const int n = w.n;
    const int r = task.r;
    const int i = w.RowOf(tile);
    int j = w.ColumnOf(tile);
    if (i == r && task.first) {
        const int below = Wrap(r + 1, n);
        w.Column(j, 1);
        w.Row(below, c - j);
        w.Column(c, -1);
    } else if (i == r) {
        // Out of its row into the spare row, across, and into column c in one go:
        // the spare row holds nothing placed while it turns.
        w.Column(j, task.spare);
        w.Column(c, task.spare);
        w.Row(Wrap(r + task.spare, n), c - j);
        w.Column(c, -task.spare);
        w.Column(j, -task.spare);
    } else if (task.first) {
        w.Row(i, c - j);
        w.Column(c, r - i);
    } else {
        if (j == c) {
            w.Row(i, 1);
            j = Wrap(j + 1, n);
        }
        w.Column(c, i - r);
        w.Row(i, c - j);
        w.Column(c, r - i);
    }
}

// Builds row r turned by `offset` cells, cheapest tile first, then turns it home;
// gives up, leaving the row half built, once the length reaches `giveUpAt`.
void BuildRow(Work& w, const RowTask& task, int offset, int giveUpAt = std::numeric_limits<int>::max())
{
    const int n = w.n;
    const int r = task.r;
    auto target = [&](int tile) { return Wrap(tile % n + offset, n); };
    std::vector<int> pending;
    for (int tile = r * n; tile < (r + 1) * n; ++tile) {
        if (w.where[tile] != r * n + target(tile))
            pending.push_back(tile);
    }
    std::vector<int> group;
    std::vector<int> bestGroup;
    while (!pending.empty()) {
        if (w.length >= giveUpAt)
            return;
        bestGroup.clear();
        int bestCost = 0;
        for (const int tile : pending) {
            const int cost = InsertCost(w, task, tile, target(tile));
            if (bestGroup.empty() || cost < bestCost) {
                bestGroup.assign(1, tile);
                bestCost = cost;
            }
        }
        const int count = int(pending.size());
        std::array<int, LargestSize> rowOf{};
        std::array<int, LargestSize> shiftOf{};
        for (int a = 0; a < count; ++a) {
            rowOf[a] = w.RowOf(pending[a]);
            shiftOf[a] = Wrap(target(pending[a]) - w.ColumnOf(pending[a]), n);
        }
        for (int a = 0; a < count; ++a) {
            const int tile = pending[a];
            const int i = rowOf[a];
            const int shift = shiftOf[a];
            if (i == r || shift == 0)
                continue;
            group.assign(1, tile);
            for (int b = a + 1; b < count; ++b) {
                const int other = pending[b];
                if (rowOf[b] != i || shiftOf[b] != shift)
                    continue;
                const bool clear = std::none_of(group.begin(), group.end(), [&](int member) {
                    return target(member) == w.ColumnOf(other) || w.ColumnOf(member) == target(other);
                });
                if (clear)
                    group.push_back(other);
            }
            if (group.size() < 2)
                continue;
            const int vertical = Cost(i - r, n);
            const int cost = int(group.size()) * vertical * (task.first ? 1 : 2) + Cost(shift, n);
            if (cost * int(bestGroup.size()) < bestCost * int(group.size())) {
                bestGroup = group;
                bestCost = cost;
            }
        }
        if (bestGroup.size() == 1) {
            Insert(w, task, bestGroup[0], target(bestGroup[0]));
        } else {
            // Tiles of one row that the same shift takes to their columns go in
            // together: one row shift for all.
            const int i = w.RowOf(bestGroup[0]);
            const int shift = target(bestGroup[0]) - w.ColumnOf(bestGroup[0]);
            if (!task.first) {
                for (const int tile : bestGroup)
                    w.Column(target(tile), i - r);
            }
            w.Row(i, shift);
            for (const int tile : bestGroup)
                w.Column(target(tile), r - i);
        }
        for (const int tile : bestGroup)
            pending.erase(std::find(pending.begin(), pending.end(), tile));
    }
    w.Row(r, -offset);
}

// A way to build the next row: which row, the turn it is built at, and the
// board's length once it is home.
struct RowChoice {
    RowTask task;
    int offset = 0;
    int length = -1;
};

// The ways to build the next row next to the rows home (any row first), the
// `keep` shortest, shortest first.
std::vector<RowChoice> RowChoices(const Work& w, const std::array<bool, LargestSize>& home, int done, int start,
                                  size_t keep)
{
    const int n = w.n;
    std::vector<RowChoice> choices;
    for (int r = 0; r < n; ++r) {
        if (home[r] || (done == 0 && r != start))
            continue;
        if (done > 0 && !home[Wrap(r + 1, n)] && !home[Wrap(r - 1, n)])
            continue;
        RowTask task{r, done == 0, 0};
        for (int step = 1; step <= n / 2 && task.spare == 0; ++step) {
            if (!home[Wrap(r + step, n)])
                task.spare = step;
            else if (!home[Wrap(r - step, n)])
                task.spare = -step;
        }
        for (int offset = 0; offset < n; ++offset) {
            const int giveUpAt = choices.size() < keep ? std::numeric_limits<int>::max() : choices.back().length;
            Work trial(n, w.cell);
            trial.length = w.length;
            BuildRow(trial, task, offset, giveUpAt);
            if (choices.size() < keep || trial.length < choices.back().length) {
                if (choices.size() == keep)
                    choices.pop_back();
                const RowChoice choice{task, offset, trial.length};
                choices.insert(
                    std::upper_bound(choices.begin(), choices.end(), choice,
                                     [](const RowChoice& x, const RowChoice& y) { return x.length < y.length; }),
                    choice);
            }
        }
    }
    return choices;
}

// Puts all rows but one home, each time the row (and the turn it is built at)
// that costs least now, or with `lookAhead` choices, together with the row after
// it; returns the row left over, or -1 when the length passes `giveUpAt` first
// or `cancel` is seen set.
int SolveRows(Work& w, int start, int giveUpAt, size_t lookAhead, const std::atomic<bool>& cancel)
{
    const int n = w.n;
    std::array<bool, LargestSize> home{};
    for (int done = 0; done + 1 < n; ++done) {
        if (w.length > giveUpAt || cancel.load(std::memory_order_relaxed))
            return -1;
        std::vector<RowChoice> choices = RowChoices(w, home, done, start, done + 2 < n ? lookAhead : 1);
        RowChoice best = choices.front();
        if (choices.size() > 1) {
            int bestTotal = -1;
            for (const RowChoice& choice : choices) {
                Work trial(n, w.cell);
                trial.length = w.length;
                BuildRow(trial, choice.task, choice.offset);
                auto after = home;
                after[choice.task.r] = true;
                const int total = RowChoices(trial, after, done + 1, start, 1).front().length;
                if (bestTotal < 0 || total < bestTotal) {
                    bestTotal = total;
                    best = choice;
                }
            }
        }
        BuildRow(w, best.task, best.offset);
        home[best.task.r] = true;
    }
    return int(std::find(home.begin(), home.begin() + n, false) - home.begin());
}

// A 3-cycle of the last row's cells that moves nothing else.
struct LastRowCycle {
    // After it, cell at[k] of the last row holds what cell at[(k + 1) % 3] held,
    // and every other cell keeps its tile.
    std::array<int, 3> at{};
    int cost = 0;
    int column = 0;
    int vertical = 0;
    int first = 0;
    int second = 0;
};

void ApplyCycle(Work& w, const LastRowCycle& cycle)
{
    const int last = w.n - 1;
    w.Column(cycle.column, cycle.vertical);
    w.Row(last, cycle.first);
    w.Column(cycle.column, -cycle.vertical);
    w.Row(last, cycle.second - cycle.first);
    w.Column(cycle.column, cycle.vertical);
    w.Row(last, -cycle.second);
    w.Column(cycle.column, -cycle.vertical);
}

// The cheapest commutator for each 3-cycle of the last row of an N×N board.
std::vector<LastRowCycle> BuildCycles(int n)
{
    std::map<std::array<int, 3>, LastRowCycle> cheapest;
    Cells solved{};
    std::iota(solved.begin(), solved.begin() + std::ptrdiff_t(n) * n, 0);
    for (int column = 0; column < n; ++column) {
        for (int vertical : {1, -1}) {
            for (int first = 1; first < n; ++first) {
                for (int second = 1; second < n; ++second) {
                    if (second == first)
                        continue;
                    LastRowCycle cycle{{}, 0, column, vertical, first, second};
                    Work w(n, solved);
                    ApplyCycle(w, cycle);
                    cycle.cost = w.length;
                    std::array<int, LargestSize> from{};
                    for (int k = 0; k < n; ++k)
                        from[k] = w.cell[(n - 1) * n + k] - (n - 1) * n;
                    const int a
                        = int(std::find_if(from.begin(), from.begin() + n, [k = 0](int f) mutable { return f != k++; })
                              - from.begin());
                    cycle.at = {a, from[a], from[from[a]]};
                    const int lowest = *std::min_element(cycle.at.begin(), cycle.at.end());
                    while (cycle.at[0] != lowest)
                        std::rotate(cycle.at.begin(), cycle.at.begin() + 1, cycle.at.end());
                    auto [it, added] = cheapest.try_emplace(cycle.at, cycle);
                    if (!added && cycle.cost < it->second.cost)
                        it->second = cycle;
                }
            }
        }
    }
    std::vector<LastRowCycle> cycles;
    cycles.reserve(cheapest.size());
    for (const auto& entry : cheapest)
        cycles.push_back(entry.second);
    return cycles;
}

const std::vector<LastRowCycle>& CyclesFor(int n)
{
    static const std::array<std::vector<LastRowCycle>, LargestSize + 1> table = [] {
        std::array<std::vector<LastRowCycle>, LargestSize + 1> all;
        for (int n = SmallestReduced; n <= LargestSize; ++n)
            all[n] = BuildCycles(n);
        return all;
    }();
    return table[n];
}

// Whether the permutation k -> values[k] of 0..count-1 is even.
bool IsEven(const int* values, int count)
{
    std::vector<bool> seen(count, false);
    int cycles = 0;
    for (int k = 0; k < count; ++k) {
        if (seen[k])
            continue;
        ++cycles;
        for (int at = k; !seen[at]; at = values[at])
            seen[at] = true;
    }
    return (count - cycles) % 2 == 0;
}

// The last row's cycles, chosen greedily by tiles put home per shift.
void SolveLastRowTurned(Work& w, int turn)
{
    const int n = w.n;
    const int last = n - 1;
    w.Row(last, turn);
    const auto& cycles = CyclesFor(n);
    std::array<int, LargestSize> home{};
    auto load = [&] {
        for (int k = 0; k < n; ++k)
            home[k] = w.cell[last * n + k] - last * n;
    };
    load();
    auto placed = [&](const std::array<int, LargestSize>& row) {
        int count = 0;
        for (int k = 0; k < n; ++k)
            count += row[k] == k;
        return count;
    };
    for (int now = placed(home); now < n; now = placed(home)) {
        const LastRowCycle* best = nullptr;
        int bestGain = 0;
        for (const auto& cycle : cycles) {
            int gain = 0;
            for (int k = 0; k < 3; ++k)
                gain += (home[cycle.at[(k + 1) % 3]] == cycle.at[k]) - (home[cycle.at[k]] == cycle.at[k]);
            if (gain > 0 && (!best || gain * best->cost > bestGain * cycle.cost)) {
                best = &cycle;
                bestGain = gain;
            }
        }
        ApplyCycle(w, *best);
        load();
    }
}

void SolveLastRow(Work& w)
{
    const int n = w.n;
    const int last = n - 1;
    std::array<int, LargestSize> home{};
    for (int k = 0; k < n; ++k)
        home[k] = w.cell[last * n + k] - last * n;
    int bestTurn = -1;
    int bestLength = 0;
    for (int turn = 0; turn < n; ++turn) {
        std::array<int, LargestSize> turned{};
        for (int k = 0; k < n; ++k)
            turned[k] = home[Wrap(k - turn, n)];
        if (!IsEven(turned.data(), n))
            continue;
        Work trial(n, w.cell);
        SolveLastRowTurned(trial, turn);
        if (bestTurn < 0 || trial.length < bestLength) {
            bestTurn = turn;
            bestLength = trial.length;
        }
    }
    SolveLastRowTurned(w, bestTurn);
}

// Parallel lines commute, so a run of row turns (or of column turns) is merged
// line by line.
std::vector<Turn> Merged(const std::vector<Turn>& turns, int n)
{
    std::vector<Turn> merged;
    size_t start = 0;
    while (start < turns.size()) {
        size_t end = start;
        std::array<int, LargestSize> total{};
        std::array<int, LargestSize> order{};
        int lines = 0;
        for (; end < turns.size() && turns[end].row == turns[start].row; ++end) {
            const Turn& t = turns[end];
            if (std::find(order.begin(), order.begin() + lines, t.line) == order.begin() + lines)
                order[lines++] = t.line;
            total[t.line] += t.delta;
        }
        for (int k = 0; k < lines; ++k) {
            const int d = Wrap(total[order[k]], n);
            if (d != 0)
                merged.push_back(Turn{turns[start].row, order[k], d <= n / 2 ? d : d - n});
        }
        start = end;
    }
    return merged;
}

int Length(const std::vector<Turn>& turns, int n)
{
    int length = 0;
    for (const Turn& t : turns)
        length += Cost(t.delta, n);
    return length;
}

// One way of looking at the torus: `transposed` swaps rows and columns, then row
// `start` is taken as row 0. The solver works in that frame.
struct Frame {
    int n;
    bool transposed;
    int start;

    // The board's cell for the frame's cell (r, c).
    int BoardCell(int r, int c) const
    {
        const int rr = Wrap(r + start, n);
        return transposed ? c * n + rr : rr * n + c;
    }
    // The frame's cell for the board's cell.
    int FrameCell(int boardCell) const
    {
        const int row = boardCell / n;
        const int col = boardCell % n;
        return transposed ? Wrap(col - start, n) * n + row : Wrap(row - start, n) * n + col;
    }
    Cells Into(const Cells& board) const
    {
        Cells framed{};
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c)
                framed[r * n + c] = FrameCell(board[BoardCell(r, c)]);
        }
        return framed;
    }
    Turn Back(const Turn& t) const
    {
        const int line = t.row ? Wrap(t.line + start, n) : t.line;
        return Turn{t.row != transposed, line, t.delta};
    }
};

// How many ways to build each row are weighed together with the row after
// them: a look-ahead costs a full row's trials per way, affordable on the
// smaller boards only.
size_t LookAheadFor(int n)
{
    if (n <= 9)
        return 6;
    return n == 10 ? 2 : 1;
}

std::vector<Turn> SolveGeneral(int n, const Cells& board, const std::atomic<bool>& cancel, bool& cancelled)
{
    std::vector<Turn> best;
    int bestLength = -1;
    // The variants whose first row is cheapest go first, since the sooner a
    // short answer is known the sooner the others are dropped; from 13×13 on,
    // to stay quick, only the cheaper three quarters are tried (the shortest
    // answer is almost always among them).
    std::vector<std::pair<int, int>> firstRowCost;
    for (int variant = 0; variant < 2 * n; ++variant) {
        const Work w(n, Frame{n, variant >= n, 0}.Into(board));
        firstRowCost.emplace_back(RowChoices(w, {}, 0, variant % n, 1).front().length, variant);
    }
    std::sort(firstRowCost.begin(), firstRowCost.end());
    if (n >= 13)
        firstRowCost.resize(size_t(n) + size_t(n / 2));
    for (const auto& [cost, variant] : firstRowCost) {
        if (cancel.load(std::memory_order_relaxed)) {
            cancelled = true;
            return {};
        }
        const Frame frame{n, variant >= n, 0};
        Work w(n, frame.Into(board));
        // Merging parallel turns rarely saves a fiftieth, so a variant that long
        // past the best is dropped.
        const int left
            = SolveRows(w, variant % n, bestLength < 0 ? std::numeric_limits<int>::max() : bestLength + bestLength / 50,
                        LookAheadFor(n), cancel);
        if (left < 0)
            continue;
        // The last row's cycles work on the bottom row: a frame of its own.
        const Frame bottom{n, false, Wrap(left + 1, n)};
        Work last(n, bottom.Into(w.cell));
        SolveLastRow(last);
        for (const Turn& t : last.turns)
            w.turns.push_back(bottom.Back(t));
        std::vector<Turn> turns;
        for (const Turn& t : w.turns)
            turns.push_back(frame.Back(t));
        turns = Merged(turns, n);
        const int length = Length(turns, n);
        if (bestLength < 0 || length < bestLength) {
            best = std::move(turns);
            bestLength = length;
        }
    }
    if (cancel.load(std::memory_order_relaxed)) {
        cancelled = true;
        return {};
    }
    return best;
}

// 3×3: the distance of every reachable board from the solved one.
constexpr int SmallCells = 9;
using SmallBoard = std::array<std::uint8_t, SmallCells>;

int Rank(const SmallBoard& cells)
{
    int rank = 0;
    for (int k = 0; k < SmallCells; ++k) {
        int smaller = 0;
        for (int m = k + 1; m < SmallCells; ++m)
            smaller += cells[m] < cells[k];
        rank = rank * (SmallCells - k) + smaller;
    }
    return rank;
}

// The twelve one-cell shifts of a 3×3 board, as the game's kinds.
struct SmallShift {
    int kind;
    int line;
};

constexpr std::array<SmallShift, 12> SmallShifts{{{ColumnUp, 0},
                                                  {ColumnUp, 1},
                                                  {ColumnUp, 2},
                                                  {ColumnDown, 0},
                                                  {ColumnDown, 1},
                                                  {ColumnDown, 2},
                                                  {RowLeft, 0},
                                                  {RowLeft, 1},
                                                  {RowLeft, 2},
                                                  {RowRight, 0},
                                                  {RowRight, 1},
                                                  {RowRight, 2}}};

SmallBoard Shifted(SmallBoard cells, const SmallShift& shift)
{
    ShiftCells(cells, 3, shift.kind, shift.line, shift.line);
    return cells;
}

const std::vector<std::int8_t>& SmallDistances()
{
    static const std::vector<std::int8_t> distances = [] {
        std::vector<std::int8_t> distance(362880, -1);
        SmallBoard solved{};
        std::iota(solved.begin(), solved.end(), std::uint8_t(0));
        std::vector<SmallBoard> frontier{solved};
        distance[Rank(solved)] = 0;
        for (std::int8_t depth = 1; !frontier.empty(); ++depth) {
            std::vector<SmallBoard> next;
            for (const SmallBoard& cells : frontier) {
                for (const SmallShift& shift : SmallShifts) {
                    const SmallBoard after = Shifted(cells, shift);
                    const int rank = Rank(after);
                    if (distance[rank] < 0) {
                        distance[rank] = depth;
                        next.push_back(after);
                    }
                }
            }
            frontier = std::move(next);
        }
        return distance;
    }();
    return distances;
}

std::vector<Move> SolveSmall(const Cells& board)
{
    const auto& distance = SmallDistances();
    SmallBoard cells{};
    std::copy(board.begin(), board.begin() + SmallCells, cells.begin());
    std::vector<Move> moves;
    // NOLINTNEXTLINE(bugprone-signed-char-misuse): the table's bytes are distances, not characters.
    for (int d = distance[Rank(cells)]; d > 0; --d) {
        for (const SmallShift& shift : SmallShifts) {
            const SmallBoard after = Shifted(cells, shift);
            if (distance[Rank(after)] == d - 1) {
                cells = after;
                moves.push_back(Move{ShiftKind(shift.kind), shift.line, 1});
                break;
            }
        }
    }
    return moves;
}

// 2×2: a breadth-first search from the board to the solved one. A shift of a
// two-cell line swaps its cells, so either way round is the same move.
std::vector<Move> SolveTiny(const Cells& board)
{
    using TinyBoard = std::array<int, 4>;
    constexpr std::array<Move, 4> shifts{{{ColumnDown, 0, 1}, {ColumnDown, 1, 1}, {RowRight, 0, 1}, {RowRight, 1, 1}}};
    TinyBoard start{};
    std::copy(board.begin(), board.begin() + 4, start.begin());
    const TinyBoard solved{0, 1, 2, 3};
    // How each board was first reached: the board before it and the shift.
    std::map<TinyBoard, std::pair<TinyBoard, Move>> reachedFrom;
    std::vector<TinyBoard> frontier{start};
    reachedFrom.emplace(start, std::pair{start, Move{}});
    while (!reachedFrom.contains(solved)) {
        std::vector<TinyBoard> next;
        for (const TinyBoard& cells : frontier) {
            for (const Move& shift : shifts) {
                TinyBoard after = cells;
                ShiftCells(after, 2, shift.kind, shift.line, shift.line);
                if (reachedFrom.emplace(after, std::pair{cells, shift}).second)
                    next.push_back(after);
            }
        }
        frontier = std::move(next);
    }
    std::vector<Move> moves;
    for (TinyBoard at = solved; at != start; at = reachedFrom.at(at).first)
        moves.push_back(reachedFrom.at(at).second);
    std::reverse(moves.begin(), moves.end());
    return moves;
}

Move ToMove(const Turn& t)
{
    if (t.row)
        return Move{t.delta > 0 ? RowRight : RowLeft, t.line, std::abs(t.delta)};
    return Move{t.delta > 0 ? ColumnDown : ColumnUp, t.line, std::abs(t.delta)};
}

} // namespace

int ShiftCount(const std::vector<Move>& moves)
{
    int count = 0;
    for (const Move& move : moves)
        count += move.cells;
    return count;
}

bool IsSolvable(int boardSize, const std::array<int, BoardCells>& board)
{
    const int count = boardSize * boardSize;
    if (boardSize < 1 || count > BoardCells)
        return false;
    std::vector<bool> present(count, false);
    for (int c = 0; c < count; ++c) {
        if (board[c] < 0 || board[c] >= count || present[board[c]])
            return false;
        present[board[c]] = true;
    }
    return boardSize % 2 == 0 || IsEven(board.data(), count);
}

void PrepareSolverTables(int boardSize, const std::atomic<bool>& cancel)
{
    if (boardSize == 3)
        SmallDistances();
    else if (boardSize == 4)
        WaitForFourByFourTables(cancel);
    else
        PrepareBeamTables(boardSize, cancel);
}

Solution Solve(int boardSize, const std::array<int, BoardCells>& board, const std::atomic<bool>& cancel)
{
    if (boardSize < MinBoardSize || boardSize > MaxBoardSize)
        throw AppError(QCoreApplication::translate("Solver", "Недопустимый размер поля: %1").arg(boardSize));
    if (cancel.load(std::memory_order_relaxed))
        return Solution{SolveStatus::Cancelled, {}};
    if (!IsSolvable(boardSize, board))
        return Solution{SolveStatus::Unsolvable, {}};
    Cells cells{};
    std::copy(board.begin(), board.begin() + std::ptrdiff_t(boardSize) * boardSize, cells.begin());
    if (boardSize == 1)
        return Solution{SolveStatus::Solved, {}, true};
    if (boardSize == 2)
        return Solution{SolveStatus::Solved, SolveTiny(cells), true};
    if (boardSize == 3)
        return Solution{SolveStatus::Solved, SolveSmall(cells), true};
    if (boardSize == 4) {
        OptimalResult optimal = SolveFourByFour(cells.data(), cancel);
        if (optimal.outcome == OptimalOutcome::Found)
            return Solution{SolveStatus::Solved, std::move(optimal.moves), true};
        if (optimal.outcome == OptimalOutcome::Cancelled)
            return Solution{SolveStatus::Cancelled, {}};
        if (!optimal.moves.empty())
            return Solution{SolveStatus::Solved, std::move(optimal.moves)};
    }
    bool cancelled = false;
    const FinishFrom reduce = [&](const int* from) -> std::optional<std::vector<Move>> {
        Cells rest{};
        std::copy(from, from + std::ptrdiff_t(boardSize) * boardSize, rest.begin());
        std::vector<Move> moves;
        for (const Turn& t : SolveGeneral(boardSize, rest, cancel, cancelled))
            moves.push_back(ToMove(t));
        return cancelled ? std::nullopt : std::optional(moves);
    };
    // The beam's answers are far shorter than the reduction's: the reduction
    // runs only when the beam has none (no tables yet, or above 9×9).
    if (boardSize >= 5) {
        if (auto moves = SolveShortByBeam(boardSize, cells.data(), reduce, cancel))
            return Solution{SolveStatus::Solved, std::move(*moves)};
        if (cancel.load(std::memory_order_relaxed))
            return Solution{SolveStatus::Cancelled, {}};
    }
    Solution solution;
    if (std::optional<std::vector<Move>> moves = reduce(cells.data()))
        solution.moves = std::move(*moves);
    if (cancelled)
        return Solution{SolveStatus::Cancelled, {}};
    return solution;
}
