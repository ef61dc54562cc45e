// The line, plus and magic-tile selections as walks over grid indices, and what each power does
// as a list of tile changes, kept apart from the scene so that orders and results can be checked
// on their own. The board applies a list as it stands.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "src/powers/rules/CubeIndex.h"

namespace powers {

using IsTile = std::function<bool(const CubeIndex&)>;
using Steps = std::array<CubeIndex, 2>;
// The offsets of a tile's neighbours, in the order they are taken.
using Around = std::array<CubeIndex, 8>;

// One tile's change: the tile at index turns to colour.
struct TileChange {
  CubeIndex index;
  int colour = 0;
  bool operator==(const TileChange&) const = default;
};
// Changes in the order they start; each index occurs once.
using Changes = std::vector<TileChange>;
// The target colour of the tile at an index, or none where the grid holds no tile.
using TargetAt = std::function<std::optional<int>(const CubeIndex&)>;

// The centre when it is a tile, then every tile met stepping by steps[0] from the centre until the
// first index that holds none, then the same by steps[1]. Each index comes once; a zero step walks
// nowhere.
std::vector<CubeIndex> WalkLine(CubeIndex center, const Steps& steps, const IsTile& isTile);

// The row walk, then the indices of the column walk not yet taken: the centre, its row, its column.
std::vector<CubeIndex> WalkPlus(CubeIndex center, const Steps& rowSteps, const Steps& columnSteps,
                                const IsTile& isTile);

// The centre when it is a tile, then each tile at the centre plus an offset, in the offsets'
// order; offsets that fall off the grid are skipped.
std::vector<CubeIndex> WalkAround(CubeIndex center, const Around& offsets, const IsTile& isTile);

// Each tile of the walk takes its target colour: a row or column power from an edge arrow,
// the plus power from a tapped tile, the magic tile from a tapped tile and its neighbours.
Changes LineChanges(CubeIndex center, const Steps& steps, const TargetAt& targetAt);
Changes PlusChanges(CubeIndex center, const Steps& rowSteps, const Steps& columnSteps,
                    const TargetAt& targetAt);
Changes MagicChanges(CubeIndex center, const Around& offsets, const TargetAt& targetAt);

}  // namespace powers
