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
    bool& started = boardSize == 3 ? smallTableStarted_ : fourTableStarted_;
    if ((boardSize != 3 && boardSize != 4) || started || warmUp_.isRunning())
        return;
    started = true;
    warmUp_ = QtConcurrent::run([boardSize, cancel = warmUpCancel_] {
        BoardState solved;
        solved.Reset(boardSize);
        Solve(boardSize, solved.Board, *cancel);
    });
}

HintRunner::~HintRunner()
{
    *warmUpCancel_ = true;
    Cancel();
    search_.waitForFinished();
    warmUp_.waitForFinished();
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
