#pragma once

#include "board/game/BoardModel.h"
#include "board/game/Move.h"
#include "board/solver/HintPlan.h"
#include "board/solver/Solver.h"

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
    // The hint for `board`: the next step of the last solution while the player
    // follows it; otherwise nothing, and a search starts, StepFound to follow.
    std::optional<Move> NextStep(int boardSize, const std::array<int, BoardCells>& board);
    // A game of `boardSize` begins: the solver's tables for that size are built
    // (or read from the cache) now, on a worker, so that the first hint is as
    // quick as the others. Not at start-up, where it would compete with the first
    // paint and serve few players.
    void GameStarting(int boardSize);
    void BoardChanged();
    bool Searching() const { return searching_; }
    // A game starts from `board`: at 3×3 and 4×4 the fewest shifts that solve it
    // are found on a worker, for the end-of-game message.
    void MeasureShuffle(int boardSize, const std::array<int, BoardCells>& board);
    // That number once found, and only when it is the fewest (a 4×4 search that
    // ran out of time claims nothing); nothing above 4×4.
    std::optional<int> ShuffleFewest() const;
    // The solver the searches run instead of Solve, for tests.
    void SetSolver(SolveFunction solve) { solve_ = std::move(solve); }

signals:
    // The first step of a solution found for the board as it still is.
    void StepFound(const Move& step);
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
    void Answer(const Outcome& outcome);

    SolveFunction solve_ = Solve;
    quint64 generation_ = 0;
    std::shared_ptr<std::atomic<bool>> cancel_;
    QFuture<void> warmUp_;
    // Set when the window goes, so that a table still being built lets go of it.
    std::shared_ptr<std::atomic<bool>> warmUpCancel_ = std::make_shared<std::atomic<bool>>(false);
    std::array<bool, MaxBoardSize + 1> tableStarted_{};
    QFuture<Outcome> search_;
    bool searching_ = false;
    int searchedSize_ = 0;
    std::array<int, BoardCells> searchedBoard_{};
    HintPlan plan_;
    QFuture<Solution> measure_;
    std::shared_ptr<std::atomic<bool>> measureCancel_;
    bool measuring_ = false;
};
