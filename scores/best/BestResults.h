#pragma once

#include "scores/best/ResultsFile.h"

#include <QList>

// The table's comparison: first turns the points of each place that are empty,
// blank, 0 or not a whole number into the empty place "999999" (the places keep
// the change), then answers 1 when `item1` has more points than `item2`, else 0.
int ListView1Compare(ResultPlace& item1, ResultPlace& item2);

// Puts the new result (when given) among the stored places of a board size and
// gives the places to keep, best first, their points as stored (ResultPoints:
// empty, 0 and damaged points all become the empty place "999999"). Fewer moves
// rank higher; places with equal points keep their order and the stored ones
// stay above the new one, so a new result that only equals the tenth place is
// dropped. Without a new result every stored place is kept.
QList<ResultPlace> MergeResults(const QList<ResultPlace>& stored, const ResultPlace* newResult);
