/*
 * Limits a search by a steady-clock deadline or by a count of boards, with one program-wide flag
 * choosing which kind `GameSearchBudget` returns.
 */
#include "board/solver/SearchBudget.h"

#include <atomic>

namespace {

std::atomic<bool> boundByWork{false};

} // namespace

SearchBudget SearchBudget::Until(std::chrono::steady_clock::time_point deadline)
{
    SearchBudget budget;
    budget.deadline_ = deadline;
    return budget;
}

SearchBudget SearchBudget::OfWork(long long boards)
{
    SearchBudget budget;
    budget.byWork_ = true;
    budget.work_ = boards;
    return budget;
}

bool SearchBudget::Exhausted() const
{
    // Reaching the count is enough: with 100 boards allowed, spending the 100th exhausts the
    // budget.
    if (byWork_)
        return spent_ >= work_;
    return std::chrono::steady_clock::now() >= deadline_;
}

void BoundSearchesByWork()
{
    boundByWork = true;
}

SearchBudget GameSearchBudget(std::chrono::milliseconds time, long long boards)
{
    if (boundByWork.load(std::memory_order_relaxed))
        return SearchBudget::OfWork(boards);
    return SearchBudget::Until(std::chrono::steady_clock::now() + time);
}
