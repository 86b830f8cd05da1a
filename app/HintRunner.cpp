/*
 * Runs solver work on worker threads through three separate futures: building tables, searching
 * for a hint and measuring a new shuffle. Each worker gets copies of its inputs and a shared
 * cancel flag, so it touches no member of the object. NextStep answers from the stored plan where
 * it can and otherwise calls Request, whose result comes back through a watcher to Answer, which
 * refills the plan and emits the signals. BoardChanged makes a pending result stale.
 */
#include "app/HintRunner.h"

#include "platform/ErrorBox.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

HintRunner::HintRunner(QObject* parent) : QObject(parent) {}

void HintRunner::GameStarting(int boardSize)
{
    if (boardSize < 3 || boardSize >= int(tableStarted_.size()) || tableStarted_[size_t(boardSize)])
        return;
    // Set before the work runs, so each size is tried once per runner, even when its build fails.
    tableStarted_[size_t(boardSize)] = true;
    const auto prepare = [boardSize, cancel = warmUpCancel_] {
        // A table that cannot be built now fails again, and is told, at the first hint.
        try {
            PrepareSolverTables(boardSize, *cancel);
        } catch (...) {
        }
    };
    // One size at a time, after those asked for before (a player who changes
    // the size at once): the searches for hints keep a worker of their own.
    warmUp_ = warmUp_.isRunning() ? warmUp_.then(QtFuture::Launch::Async, prepare) : QtConcurrent::run(prepare);
}

HintRunner::~HintRunner()
{
    // No worker lets an error out, so no wait can throw here.
    *warmUpCancel_ = true;
    Cancel();
    if (measureCancel_)
        *measureCancel_ = true;
    // All three flags are raised before the first wait, so the workers can wind down together.
    search_.waitForFinished();
    warmUp_.waitForFinished();
    measure_.waitForFinished();
}

void HintRunner::MeasureShuffle(int boardSize, const std::array<int, BoardCells>& board)
{
    if (measureCancel_)
        *measureCancel_ = true;
    measuring_ = boardSize == 3 || boardSize == 4;
    if (!measuring_)
        return;
    measureCancel_ = std::make_shared<std::atomic<bool>>(false);
    measure_ = QtConcurrent::run([boardSize, board, cancel = measureCancel_] {
        // A search that fails claims nothing.
        try {
            return Solve(boardSize, board, *cancel);
        } catch (...) {
            return Solution{SolveStatus::Cancelled, {}};
        }
    });
}

std::optional<int> HintRunner::ShuffleFewest() const
{
    // A future never given work also counts as finished, so measuring_ is tested first; it also
    // hides an old result after a start on a larger board.
    if (!measuring_ || !measure_.isFinished())
        return std::nullopt;
    const Solution solution = measure_.result();
    if (solution.status != SolveStatus::Solved || !solution.optimal)
        return std::nullopt;
    return ShiftCount(solution.moves);
}

void HintRunner::Request(int boardSize, const std::array<int, BoardCells>& board)
{
    // After BoardChanged searching_ is false, so the same board can be searched again.
    if (searching_ && boardSize == searchedSize_ && board == searchedBoard_)
        return;
    Cancel();
    const quint64 generation = ++generation_;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    searching_ = true;
    searchedSize_ = boardSize;
    searchedBoard_ = board;
    search_ = QtConcurrent::run([solve = solve_, boardSize, board, cancel = cancel_]() -> Outcome {
        try {
            return Outcome{solve(boardSize, board, *cancel), std::nullopt};
        } catch (...) {
            return Outcome{Solution{SolveStatus::Cancelled, {}}, ErrorTextOf(std::current_exception())};
        }
    });
    auto* watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, Guarded([this, watcher, generation] {
                watcher->deleteLater();
                // Cancelled searches finish too. If Request took generation 1 and BoardChanged
                // raised it to 2, the result tagged 1 stops here and leaves searching_ to the
                // newer state.
                if (generation != generation_)
                    return;
                searching_ = false;
                Answer(watcher->result());
            }));
    watcher->setFuture(search_);
}

void HintRunner::Answer(const Outcome& outcome)
{
    if (outcome.error) {
        emit Failed(*outcome.error);
        return;
    }
    if (outcome.solution.status == SolveStatus::Solved) {
        plan_.Set(searchedBoard_, searchedSize_, outcome.solution.moves);
        if (const std::optional<Move> step = plan_.NextFor(searchedBoard_))
            emit StepFound(*step);
    }
    emit Solved(outcome.solution);
}

std::optional<Move> HintRunner::NextStep(int boardSize, const std::array<int, BoardCells>& board)
{
    std::optional<Move> step = plan_.NextFor(board);
    if (!step)
        Request(boardSize, board);
    return step;
}

void HintRunner::BoardChanged()
{
    Cancel();
    // plan_ is left alone here: NextStep asks it about the new board before starting a search.
    ++generation_;
    searching_ = false;
}

void HintRunner::Cancel()
{
    if (cancel_)
        *cancel_ = true;
}
