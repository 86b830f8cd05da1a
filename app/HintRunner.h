#pragma once

#include "board/BoardModel.h"
#include "board/Solver.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// Runs the solver for a hint on a worker thread, so the window never waits for it.
// Each search is tagged with the board's generation: when the board changes the
// search under way is cancelled and whatever it still returns is dropped.
class HintRunner : public QObject {
    Q_OBJECT

public:
    using SolveFunction = std::function<Solution(int boardSize, const std::array<int, BoardCells>& board,
                                                 const std::atomic<bool>& cancel)>;

    explicit HintRunner(QObject* parent = nullptr);
    // Cancels the search under way and waits for its thread to let go.
    ~HintRunner() override;

    // Starts a search for `board` as it is now; Solved or Failed follows unless the
    // board changes first. While a search for this very board runs, nothing: a held
    // key repeats the request faster than a large board is solved.
    void Request(int boardSize, const std::array<int, BoardCells>& board);
    // A game of `boardSize` begins: at 3×3 the solver's table is built now, on a
    // worker, so that the first hint is as quick as the others. Not at start-up,
    // where it would compete with the first paint and serve few players.
    void GameStarting(int boardSize);
    void BoardChanged();
    bool Searching() const { return searching_; }
    // The solver the searches run instead of Solve, for tests.
    void SetSolver(SolveFunction solve) { solve_ = std::move(solve); }

signals:
    // The answer for the board as it still is.
    void Solved(const Solution& solution);
    // The search for the board as it still is failed; `message` is the error's own text.
    void Failed(const QString& message);

private:
    // What a search hands back: its solution, or the text of the error that ended it.
    struct Outcome {
        Solution solution;
        std::optional<QString> error;
    };

    void Cancel();

    SolveFunction solve_ = Solve;
    quint64 generation_ = 0;
    std::shared_ptr<std::atomic<bool>> cancel_;
    QFuture<void> warmUp_;
    bool tableStarted_ = false;
    QFuture<Outcome> search_;
    bool searching_ = false;
    int searchedSize_ = 0;
    std::array<int, BoardCells> searchedBoard_{};
};
