// Walks along a row or a column of tiles from a centre that may lie outside the grid (an arrow).
#include "src/powers/rules/LineWalk.h"

#include <algorithm>

namespace powers {
namespace {

bool Taken(const std::vector<CubeIndex>& taken, const CubeIndex& index) {
  return std::find(taken.begin(), taken.end(), index) != taken.end();
}

void AddNew(std::vector<CubeIndex>& taken, const std::vector<CubeIndex>& more) {
  for (const CubeIndex& index : more) {
    if (!Taken(taken, index)) taken.push_back(index);
  }
}

}  // namespace

std::vector<CubeIndex> WalkLine(CubeIndex center, const Steps& steps, const IsTile& isTile) {
  std::vector<CubeIndex> line;
  if (isTile(center)) line.push_back(center);
  for (const CubeIndex& step : steps) {
    // A zero step would never leave the centre.
    if (step == CubeIndex{0, 0}) continue;
    // A grid is finite, so the walk ends; an index met twice ends it too.
    for (CubeIndex p = center + step; isTile(p) && !Taken(line, p); p = p + step) {
      line.push_back(p);
    }
  }
  return line;
}

std::vector<CubeIndex> WalkPlus(CubeIndex center, const Steps& rowSteps, const Steps& columnSteps,
                                const IsTile& isTile) {
  std::vector<CubeIndex> plus;
  AddNew(plus, WalkLine(center, rowSteps, isTile));
  AddNew(plus, WalkLine(center, columnSteps, isTile));
  return plus;
}

}  // namespace powers
