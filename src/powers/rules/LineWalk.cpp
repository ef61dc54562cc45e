// Walks along a row or a column of tiles from a centre that may lie outside the grid (an arrow),
// around a tile, and the changes the powers make along them.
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

IsTile TileOf(const TargetAt& targetAt) {
  return [&targetAt](const CubeIndex& index) { return targetAt(index).has_value(); };
}

Changes ToTargets(const std::vector<CubeIndex>& indices, const TargetAt& targetAt) {
  Changes changes;
  changes.reserve(indices.size());
  for (const CubeIndex& index : indices) changes.push_back({index, *targetAt(index)});
  return changes;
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

std::vector<CubeIndex> WalkAround(CubeIndex center, const Around& offsets, const IsTile& isTile) {
  std::vector<CubeIndex> around;
  if (isTile(center)) around.push_back(center);
  std::vector<CubeIndex> more;
  for (const CubeIndex& offset : offsets) {
    if (isTile(center + offset)) more.push_back(center + offset);
  }
  AddNew(around, more);
  return around;
}

Changes LineChanges(CubeIndex center, const Steps& steps, const TargetAt& targetAt) {
  return ToTargets(WalkLine(center, steps, TileOf(targetAt)), targetAt);
}

Changes PlusChanges(CubeIndex center, const Steps& rowSteps, const Steps& columnSteps,
                    const TargetAt& targetAt) {
  return ToTargets(WalkPlus(center, rowSteps, columnSteps, TileOf(targetAt)), targetAt);
}

Changes MagicChanges(CubeIndex center, const Around& offsets, const TargetAt& targetAt) {
  return ToTargets(WalkAround(center, offsets, TileOf(targetAt)), targetAt);
}

}  // namespace powers
