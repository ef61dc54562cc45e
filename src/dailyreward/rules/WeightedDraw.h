// The gift draw: weights in table order, summed in single precision, and the point that picks one.
#pragma once

#include <optional>
#include <vector>

namespace dailyreward {

// p[0] + p[1] + ... in this order, in single precision (the order changes the last bit).
float TotalInOrder(const std::vector<float>& p);

// The entry at `point` (0 <= point <= total): the first i with point <= p[i] after the earlier
// weights are taken off; the last entry when rounding leaves the point past every weight. None for
// an empty table.
std::optional<int> EntryAtPoint(const std::vector<float>& p, float point);

// Each entry with the chance p[i] / total, from a uniform r in [0, 1]. None when the weights add up
// to more than 1 or the table is empty.
std::optional<int> DrawWeighted(const std::vector<float>& p, float r);

// The order of indices that sorts `keys` ascending (shuffling the gift boxes by random keys).
std::vector<int> OrderByKeys(const std::vector<float>& keys);

}  // namespace dailyreward
