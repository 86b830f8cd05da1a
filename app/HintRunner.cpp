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
    if (boardSize != 3 || tableStarted_)
        return;
    tableStarted_ = true;
    warmUp_ = QtConcurrent::run([] {
        BoardState solved;
        solved.Reset(3);
        const std::atomic<bool> never{false};
        // A table that cannot be built now fails again, and is told, at the first hint.
        try {
            Solve(3, solved.Board, never);
        } catch (...) {
        }
    });
}

HintRunner::~HintRunner()
{
    // Neither worker lets an error out, so neither wait can throw here.
    Cancel();
    search_.waitForFinished();
    warmUp_.waitForFinished();
}

void HintRunner::Request(int boardSize, const std::array<int, BoardCells>& board)
{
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
        if (generation != generation_)
            return;
        searching_ = false;
        const Outcome outcome = watcher->result();
        if (outcome.error)
            emit Failed(*outcome.error);
        else
            emit Solved(outcome.solution);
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
