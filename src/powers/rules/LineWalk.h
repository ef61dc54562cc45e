// The line and plus selections as walks over grid indices, kept apart from the scene so that the
// orders can be checked on their own.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "src/powers/rules/CubeIndex.h"

namespace powers {

using IsTile = std::function<bool(const CubeIndex&)>;
using Steps = std::array<CubeIndex, 2>;

// The centre when it is a tile, then every tile met stepping by steps[0] from the centre until the
// first index that holds none, then the same by steps[1]. Each index comes once; a zero step walks
// nowhere.
std::vector<CubeIndex> WalkLine(CubeIndex center, const Steps& steps, const IsTile& isTile);

// The row walk, then the indices of the column walk not yet taken: the centre, its row, its column.
std::vector<CubeIndex> WalkPlus(CubeIndex center, const Steps& rowSteps, const Steps& columnSteps,
                                const IsTile& isTile);

}  // namespace powers
