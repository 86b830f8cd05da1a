#include "app/HintRunner.h"

#include "platform/ErrorBox.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

HintRunner::HintRunner(QObject* parent)
    : QObject(parent)
{
}

void HintRunner::GameStarting(int boardSize)
{
    if (boardSize < 3 || boardSize >= int(tableStarted_.size()) || tableStarted_[size_t(boardSize)]
        || warmUp_.isRunning())
        return;
    tableStarted_[size_t(boardSize)] = true;
    warmUp_ = QtConcurrent::run([boardSize, cancel = warmUpCancel_] {
        // A size the solver refuses is reported when a hint asks for it.
        try {
            BoardState solved;
            solved.Reset(boardSize);
            Solve(boardSize, solved.Board, *cancel);
        } catch (...) {
        }
    });
}

HintRunner::~HintRunner()
{
    *warmUpCancel_ = true;
    Cancel();
    if (measureCancel_)
        *measureCancel_ = true;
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
    measure_ = QtConcurrent::run([boardSize, board, cancel = measureCancel_] { return Solve(boardSize, board, *cancel); });
}

std::optional<int> HintRunner::ShuffleFewest() const
{
    if (!measuring_ || !measure_.isFinished())
        return std::nullopt;
    const Solution solution = measure_.result();
    if (solution.status != SolveStatus::Solved || !solution.optimal)
        return std::nullopt;
    return ShiftCount(solution.moves);
}

void HintRunner::Request(int boardSize, const std::array<int, BoardCells>& board)
{
    Cancel();
    const quint64 generation = ++generation_;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    searching_ = true;
    search_ = QtConcurrent::run([boardSize, board, cancel = cancel_] { return Solve(boardSize, board, *cancel); });
    auto* watcher = new QFutureWatcher<Solution>(this);
    connect(watcher, &QFutureWatcher<Solution>::finished, this, Guarded([this, watcher, generation] {
        watcher->deleteLater();
        if (generation != generation_)
            return;
        searching_ = false;
        emit Solved(watcher->result());
    }));
    watcher->setFuture(search_);
}

void HintRunner::BoardChanged()
{
    Cancel();
    ++generation_;
    searching_ = false;
}

void HintRunner::Cancel()
{
    if (cancel_)
        *cancel_ = true;
}
