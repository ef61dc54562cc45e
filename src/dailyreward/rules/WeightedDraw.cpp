// The weighted draw of the daily gift.
#include "src/dailyreward/rules/WeightedDraw.h"

#include <algorithm>
#include <numeric>

namespace dailyreward {

// Picks an index by walking the weights in order and taking each one off the point until the rest
// fits. With {0.5, 0.3, 0.2} and point 0.7, 0.5 is taken off and 0.2 fits in 0.3, giving index 1.
float TotalInOrder(const std::vector<float>& p) {
  float total = 0;
  for (float v : p) total += v;
  return total;
}

std::optional<int> EntryAtPoint(const std::vector<float>& p, float point) {
  if (p.empty()) return std::nullopt;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (point <= p[i]) return static_cast<int>(i);
    point -= p[i];
  }
  return static_cast<int>(p.size()) - 1;
}

std::optional<int> DrawWeighted(const std::vector<float>& p, float r) {
  float total = TotalInOrder(p);
  if (total > 1.f) return std::nullopt;
  // Scaling by the total lets weights that add up to less than 1 still draw an entry.
  return EntryAtPoint(p, total * r);
}

std::vector<int> OrderByKeys(const std::vector<float>& keys) {
  std::vector<int> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  // Stable, so equal keys keep their index order.
  std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[a] < keys[b]; });
  return order;
}

}  // namespace dailyreward
