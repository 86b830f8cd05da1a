/*
 * Turns stored games into figures, chart points and streak days, by functions that share no state.
 * Summarize and ChartPoints both filter through CountedGames, so the best figures, the averages
 * and the chart rest on the same games. Summarize hands the filtered values to AverageOfLast in
 * the record's order, while ChartPoints sorts by time itself. ThinnedPoints expects such a sorted
 * series and keeps its order.
 */
#include "scores/stats/GameStats.h"

#include <algorithm>
#include <deque>

namespace {

constexpr int FirstMenuSize = 3;
constexpr int LastMenuSize = 9;

// The games whose moves and time say something of the player's skill.
QList<SolvedGame> CountedGames(const SizeRecord& record)
{
    QList<SolvedGame> games;
    std::copy_if(record.games.begin(), record.games.end(), std::back_inserter(games),
                 [](const SolvedGame& game) { return !game.hint && game.proved; });
    return games;
}

} // namespace

// With 5, 3, 8, 4, 6 and a count of 5 the sum is 26; less 3 and 8 that leaves 15, a mean of 5. A
// sixth value of 10 makes the window 3, 8, 4, 6, 10 and the mean (31 - 3 - 10) / 3 = 6, so current
// is 6 and best stays 5.
RollingAverage AverageOfLast(const QList<double>& values, int count)
{
    // One pass however long the record: the window's sum slides along, and its
    // lowest and highest come from queues of the candidates still in it.
    RollingAverage average;
    std::deque<qsizetype> lowest;
    std::deque<qsizetype> highest;
    double sum = 0;
    for (qsizetype index = 0; index < values.size(); ++index) {
        sum += values[index];
        // An older value no lower than the new one leaves the window first and cannot be needed as
        // the lowest again, so it goes. The indexes left have rising values, with the lowest at
        // the front.
        while (!lowest.empty() && values[lowest.back()] >= values[index])
            lowest.pop_back();
        lowest.push_back(index);
        while (!highest.empty() && values[highest.back()] <= values[index])
            highest.pop_back();
        highest.push_back(index);
        const qsizetype first = index - count + 1;
        if (first < 0)
            continue;
        while (lowest.front() < first)
            lowest.pop_front();
        while (highest.front() < first)
            highest.pop_front();
        // When all values in the window are equal, both fronts hold the same index and its value
        // is taken off twice, which still gives the right mean.
        const double mean = (sum - values[lowest.front()] - values[highest.front()]) / double(count - 2);
        average.best = average.best ? std::min(*average.best, mean) : mean;
        average.current = mean;
        sum -= values[first];
    }
    return average;
}

SizeSummary Summarize(int size, const SizeRecord& record)
{
    SizeSummary summary;
    summary.size = size;
    summary.started = record.started;
    summary.solved = int(record.games.size());
    const QList<SolvedGame> counted = CountedGames(record);
    summary.solvedWithHint = int(
        std::count_if(record.games.begin(), record.games.end(), [](const SolvedGame& game) { return game.hint; }));
    if (counted.isEmpty())
        return summary;

    std::int64_t moves = 0;
    std::int64_t seconds = 0;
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
    for (const auto& [size, record] : records) {
        if (!sizes.contains(size))
            sizes.append(size);
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

QList<QPointF> ChartPoints(const SizeRecord& record, ChartQuantity quantity)
{
    QList<SolvedGame> games = CountedGames(record);
    std::stable_sort(games.begin(), games.end(),
                     [](const SolvedGame& a, const SolvedGame& b) { return a.solvedAt < b.solvedAt; });
    QList<QPointF> points;
    for (const SolvedGame& game : games) {
        const double value = quantity == ChartQuantity::Moves ? double(game.moves) : double(game.seconds);
        points.append({double(game.solvedAt.toMSecsSinceEpoch()), value});
    }
    return points;
}

QList<QPointF> ThinnedPoints(const QList<QPointF>& points, int most)
{
    if (points.size() <= most)
        return points;
    // An odd `most` rounds down: 5 gives two spans and at most four points. A `most` below 2 still
    // gives one span, so up to two points.
    const qsizetype spans = std::max(1, most / 2);
    QList<QPointF> thinned;
    thinned.reserve(2 * spans);
    for (qsizetype span = 0; span < spans; ++span) {
        // Multiplying before dividing spreads the remainder, and each span ends where the next
        // begins: 10 points in 4 spans split at 0, 2, 5, 7 and 10.
        const qsizetype first = points.size() * span / spans;
        const qsizetype end = points.size() * (span + 1) / spans;
        if (first == end)
            continue;
        qsizetype low = first;
        qsizetype high = first;
        for (qsizetype index = first; index < end; ++index) {
            if (points[index].y() < points[low].y())
                low = index;
            if (points[index].y() > points[high].y())
                high = index;
        }
        // The smaller index goes first to keep the points in order; a flat span gives one point,
        // since low and high both stay at its first index.
        thinned.append(points[std::min(low, high)]);
        if (low != high)
            thinned.append(points[std::max(low, high)]);
    }
    return thinned;
}

QList<QDate> StreakDays(const QList<SolvedPuzzle>& solved)
{
    QList<QDate> days;
    for (const SolvedPuzzle& puzzle : solved) {
        if (puzzle.day.isValid() && QDateTime::fromMSecsSinceEpoch(puzzle.solvedAtMs, Qt::UTC).date() == puzzle.day)
            days.append(puzzle.day);
    }
    std::sort(days.begin(), days.end());
    // unique drops only neighbouring repeats, so it needs the sort above.
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}
