#pragma once

#include <QByteArray>

#include <atomic>
#include <optional>
#include <vector>

// The fewest one-cell shifts of an N×N board (N ≤ 9) that bring the tiles of a
// block (up to four, at the cells `homes` when solved) home from any cells they
// lie in, whatever the other tiles: one byte an arrangement, indexed by the
// tiles' cells as base-N² digits, the first tile's the lowest. Nothing when
// `cancel` is seen set first.
std::optional<QByteArray> BlockDistances(int boardSize, const std::vector<int>& homes, const std::atomic<bool>& cancel);
