/*
 * Ranks best-result places, bringing all points to six digits first so that comparing bytes gives
 * the numeric order.
 */
#include "scores/best/BestResults.h"

#include <algorithm>

int ListView1Compare(ResultPlace& item1, ResultPlace& item2)
{
    item1.points = ResultPoints(item1.points);
    item2.points = ResultPoints(item2.points);
    // Six digits each now, so the texts compare as the numbers.
    return item1.points > item2.points ? 1 : 0;
}

QList<ResultPlace> MergeResults(const QList<ResultPlace>& stored, const ResultPlace* newResult)
{
    QList<ResultPlace> places = stored;
    if (newResult)
        places.append(*newResult);
    for (ResultPlace& place : places)
        place.points = ResultPoints(place.points);
    // The comparison changes its arguments, so the lambda takes copies. They are passed swapped:
    // `a` goes first when `b` has more points, so "000085" precedes "000120".
    std::stable_sort(places.begin(), places.end(),
                     [](ResultPlace a, ResultPlace b) { return ListView1Compare(b, a) == 1; });
    if (newResult && places.size() > ResultPlaceCount)
        places.remove(ResultPlaceCount, places.size() - ResultPlaceCount);
    return places;
}
