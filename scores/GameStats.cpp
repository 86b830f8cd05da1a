/*
 * Condenses the solved games of one board size into bests, averages, rolling averages and chart
 * points. Games solved with a hint count as solved but are filtered out of every other figure, so
 * all of those rest on the same games. Summarize takes the games in the order the record holds
 * them, which decides what the rolling averages call current, while ChartPoints sorts by solving
 * time itself.
 */
#include "scores/GameStats.h"

#include <algorithm>

namespace {

constexpr int FirstMenuSize = 3;
constexpr int LastMenuSize = 9;

QList<SolvedGame> GamesWithoutHint(const SizeRecord& record)
{
    QList<SolvedGame> games;
    std::copy_if(record.games.begin(), record.games.end(), std::back_inserter(games),
                 [](const SolvedGame& game) { return !game.hint; });
    return games;
}

double TrimmedMean(QList<double> window)
{
    // The list is taken by value because sorting reorders it. Leaving out the first and last
    // element then drops one lowest and one highest value: 10, 50, 20, 30, 40 gives (20 + 30 + 40)
    // / 3 = 30. At least three values are needed, since the divisor is the size less 2.
    std::sort(window.begin(), window.end());
    double sum = 0;
    for (qsizetype index = 1; index + 1 < window.size(); ++index)
        sum += window[index];
    return sum / double(window.size() - 2);
}

} // namespace

RollingAverage AverageOfLast(const QList<double>& values, int count)
{
    RollingAverage average;
    // Each pass takes the window that ends just before `end`. Seven values with count 5 give three
    // windows, the last of which is the current one, and the lowest mean is the best. With fewer
    // values than count the loop does not run and the average stays as it was created.
    for (qsizetype end = count; end <= values.size(); ++end) {
        const double mean = TrimmedMean(values.mid(end - count, count));
        average.best = average.best ? std::min(*average.best, mean) : mean;
        average.current = mean;
    }
    return average;
}

SizeSummary Summarize(int size, const SizeRecord& record)
{
    SizeSummary summary;
    summary.size = size;
    summary.started = record.started;
    summary.solved = int(record.games.size());
    const QList<SolvedGame> counted = GamesWithoutHint(record);
    summary.solvedWithHint = summary.solved - int(counted.size());
    // Leaves before first() and the divisions, which need at least one game; the counts set above
    // are still returned.
    if (counted.isEmpty())
        return summary;

    std::int64_t moves = 0;
    std::int64_t seconds = 0;
    // The first game seeds both minima, so the loop can compare against a value from the start.
    summary.bestMoves = counted.first().moves;
    summary.bestSeconds = counted.first().seconds;
    for (const SolvedGame& game : counted) {
        moves += game.moves;
        seconds += game.seconds;
        summary.bestMoves = std::min(*summary.bestMoves, game.moves);
        summary.bestSeconds = std::min(*summary.bestSeconds, game.seconds);
    }
    summary.averageMoves = double(moves) / double(counted.size());
    summary.averageSeconds = double(seconds) / double(counted.size());
    QList<double> movesInOrder;
    QList<double> secondsInOrder;
    for (const SolvedGame& game : counted) {
        movesInOrder.append(game.moves);
        secondsInOrder.append(double(game.seconds));
    }
    summary.movesOf5 = AverageOfLast(movesInOrder, 5);
    summary.movesOf12 = AverageOfLast(movesInOrder, 12);
    summary.secondsOf5 = AverageOfLast(secondsInOrder, 5);
    summary.secondsOf12 = AverageOfLast(secondsInOrder, 12);
    return summary;
}

QList<int> ListedSizes(const StatsRecords& records)
{
    QList<int> sizes;
    for (int size = FirstMenuSize; size <= LastMenuSize; ++size)
        sizes.append(size);
    // Adds sizes outside the menu range that have records; the contains test keeps menu sizes from
    // appearing twice. Records for 4 and 12 give 3 to 9 and then 12.
    for (const auto& [size, record] : records) {
        if (!sizes.contains(size))
            sizes.append(size);
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

QList<QPointF> ChartPoints(const SizeRecord& record, ChartQuantity quantity)
{
    QList<SolvedGame> games = GamesWithoutHint(record);
    // The stable sort keeps games with the same solving time in their recorded order.
    std::stable_sort(games.begin(), games.end(),
                     [](const SolvedGame& a, const SolvedGame& b) { return a.solvedAt < b.solvedAt; });
    QList<QPointF> points;
    for (const SolvedGame& game : games) {
        const double value = quantity == ChartQuantity::Moves ? double(game.moves) : double(game.seconds);
        points.append({double(game.solvedAt.toMSecsSinceEpoch()), value});
    }
    return points;
}
