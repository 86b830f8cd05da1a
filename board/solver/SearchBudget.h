#pragma once

#include <chrono>

// How far one of the solver's searches that could go on and on (the beam, the
// shortest 4×4 search) may go. A player's hint has a time budget: it comes
// quickly on any machine, and is as good as the machine is fast. A budget of
// work (so many boards looked at) gives a board the same answer however busy
// the machine is: what tests and measurements of the answers' lengths need.
class SearchBudget {
public:
    // Until the clock passes `deadline`.
    static SearchBudget Until(std::chrono::steady_clock::time_point deadline);
    // Until `boards` boards have been looked at; the clock is not asked.
    static SearchBudget OfWork(long long boards);

    // `boards` more looked at.
    void Spend(long long boards) { spent_ += boards; }
    bool Exhausted() const;

private:
    SearchBudget() = default;

    bool byWork_ = false;
    std::chrono::steady_clock::time_point deadline_{};
    long long work_ = 0;
    long long spent_ = 0;
};

// From now on every search the game itself starts is given its budget of work
// instead of its time budget (for the whole program: tests and measurements).
void BoundSearchesByWork();

// The budget of a search the game starts: `time` from now for a player, or
// `boards` after BoundSearchesByWork.
SearchBudget GameSearchBudget(std::chrono::milliseconds time, long long boards);
