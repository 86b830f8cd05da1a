#include "board/solver/FourByFourSolver.h"

#include "board/solver/BeamSolver.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

// Wide enough that the beam's answer is the shortest on nearly every board.
constexpr int BeamWidth = 1000;
// A hint's search: three seconds for a player, or about the boards a quiet
// machine visits in them.
constexpr std::chrono::milliseconds HintTime(3000);
constexpr long long HintBoards = 25000000;

// The last shift made, with how many times running it was made on its line.
struct Last {
    int move = -1;
    int run = 0;
};

// Whether `move` may follow `last` in the one order kept of each set of
// equivalent sequences: shifts of parallel lines commute, so a run of row (or of
// column) shifts goes by increasing line; a line turns once either way, or twice
// to the right (down), never more, since two the other way land in the same place.
bool MayFollow(const Last& last, int move)
{
    if (last.move < 0 || (move >> 3) != (last.move >> 3))
        return true;
    const int line = (move >> 1) & 3;
    const int lastLine = (last.move >> 1) & 3;
    if (line != lastLine)
        return line > lastLine;
    return move == last.move && (move & 1) == 0 && last.run == 1;
}

Move ToMove(int move)
{
    static constexpr ShiftKind kinds[4] = {RowRight, RowLeft, ColumnDown, ColumnUp};
    return Move{kinds[(move >> 3) * 2 + (move & 1)], (move >> 1) & 3, 1};
}

class Search {
public:
    Search(const FourByFourTables& tables, const std::atomic<bool>& cancel, SearchBudget& budget)
        : tables_(tables), cancel_(cancel), budget_(budget)
    {
    }

    OptimalResult Run(PackedFour start, const std::vector<Move>* known)
    {
        const int near = tables_.NearDistance(start);
        if (near >= 0)
            return {OptimalOutcome::Found, Finish(start, near)};
        int limit = std::numeric_limits<int>::max();
        if (known) {
            limit = 0;
            for (const Move& move : *known)
                limit += move.cells;
        }
        int bound = std::max(FourByFourTables::NearDepth + 1, tables_.LowerBound(TilePlaces(start), 99, first_));
        for (;; ++bound) {
            if (bound >= limit)
                return {OptimalOutcome::Found, *known};
            if (Dive(start, 0, bound, Last{}))
                break;
            if (stopped_)
                return {why_, known ? *known : std::vector<Move>{}};
        }
        std::vector<Move> moves;
        for (const int move : path_)
            moves.push_back(ToMove(move));
        const std::vector<Move> rest = Finish(end_, tables_.NearDistance(end_));
        moves.insert(moves.end(), rest.begin(), rest.end());
        return {OptimalOutcome::Found, moves};
    }

private:
    bool Dive(PackedFour board, int depth, int bound, Last last)
    {
        if ((++nodes_ & (BoardsBetweenChecks - 1)) == 0 && Stopped())
            return false;
        const int left = bound - depth;
        if (left <= FourByFourTables::NearDepth) {
            const int near = tables_.NearDistance(board);
            if (near < 0 || near > left)
                return false;
            end_ = board;
            return true;
        }
        if (depth > 0 && tables_.LowerBound(TilePlaces(board), left, first_) > left)
            return false;
        for (int move = 0; move < FourMoves; ++move) {
            if (!MayFollow(last, move))
                continue;
            path_.push_back(move);
            const Last next{move, move == last.move ? last.run + 1 : 1};
            if (Dive(ShiftFour(board, move), depth + 1, bound, next))
                return true;
            path_.pop_back();
            if (stopped_)
                return false;
        }
        return false;
    }

    bool Stopped()
    {
        budget_.Spend(BoardsBetweenChecks);
        if (cancel_.load(std::memory_order_relaxed))
            why_ = OptimalOutcome::Cancelled;
        else if (budget_.Exhausted())
            why_ = OptimalOutcome::OutOfTime;
        else
            return false;
        stopped_ = true;
        return true;
    }

    // Downhill through the table of boards near solved.
    std::vector<Move> Finish(PackedFour board, int distance) const
    {
        std::vector<Move> moves;
        for (; distance > 0; --distance) {
            for (int move = 0; move < FourMoves; ++move) {
                const PackedFour next = ShiftFour(board, move);
                if (tables_.NearDistance(next) == distance - 1) {
                    moves.push_back(ToMove(move));
                    board = next;
                    break;
                }
            }
        }
        return moves;
    }

    static constexpr long long BoardsBetweenChecks = 256;

    const FourByFourTables& tables_;
    const std::atomic<bool>& cancel_;
    SearchBudget& budget_;
    std::vector<int> path_;
    PackedFour end_ = 0;
    long long nodes_ = 0;
    int first_ = 0;
    bool stopped_ = false;
    OptimalOutcome why_ = OptimalOutcome::Found;
};

} // namespace

OptimalResult SolveFourByFourOptimally(const int* cells, const FourByFourTables& tables,
                                       const std::atomic<bool>& cancel, SearchBudget& budget,
                                       const std::vector<Move>* known)
{
    return Search(tables, cancel, budget).Run(PackFour(cells), known);
}

OptimalResult SolveFourByFour(const int* cells, const std::atomic<bool>& cancel, SearchBudget& budget)
{
    const FourByFourTables* tables = WaitForFourByFourTables(cancel);
    if (!tables)
        return {OptimalOutcome::Cancelled, {}};
    if (tables->NearDistance(PackFour(cells)) >= 0)
        return SolveFourByFourOptimally(cells, *tables, cancel, budget);
    const auto nothingToFinish = [](const int*) -> std::optional<std::vector<Move>> { return std::nullopt; };
    const std::optional<std::vector<Move>> beam = SolveByBeam(4, cells, BeamWidth, 99, nothingToFinish, cancel, budget);
    if (cancel.load(std::memory_order_relaxed))
        return {OptimalOutcome::Cancelled, {}};
    return SolveFourByFourOptimally(cells, *tables, cancel, budget, beam ? &*beam : nullptr);
}

OptimalResult SolveFourByFour(const int* cells, const std::atomic<bool>& cancel)
{
    // The tables are waited for before the budget starts, as before a player's
    // three seconds.
    if (!WaitForFourByFourTables(cancel))
        return {OptimalOutcome::Cancelled, {}};
    SearchBudget budget = GameSearchBudget(HintTime, HintBoards);
    return SolveFourByFour(cells, cancel, budget);
}
