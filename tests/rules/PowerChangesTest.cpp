// The selections of the line, plus and magic-tile powers as walks over grid indices, and the
// changes each power makes along them, without a scene.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "src/powers/rules/LineWalk.h"

namespace {

using powers::Changes;

// A grid of 5 columns and 3 rows.
bool InGrid(const CubeIndex& i) {
  return i.x >= 0 && i.x < 5 && i.y >= 0 && i.y < 3;
}

const powers::Steps kRow{{{1, 0}, {-1, 0}}}, kColumn{{{0, 1}, {0, -1}}};
// The board's neighbour order: orthogonal first, then the diagonals.
const powers::Around kAround{
    {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}}};

// Targets 1 + x + 5y, so that each change names its own tile; (2, 1) is a hole of the grid.
std::optional<int> TargetWithHole(const CubeIndex& i) {
  if (!InGrid(i) || i == CubeIndex{2, 1}) return std::nullopt;
  return 1 + i.x + 5 * i.y;
}

std::vector<CubeIndex> Indices(const Changes& changes) {
  std::vector<CubeIndex> indices;
  for (const auto& change : changes) {
    EXPECT_EQ(change.colour, *TargetWithHole(change.index)) << change.index.ToString();
    indices.push_back(change.index);
  }
  return indices;
}

TEST(LineWalk, RowsAndColumnsInTheirOrderFromTilesAndArrows) {
  powers::IsTile grid = InGrid;
  const powers::Steps& row = kRow;
  const powers::Steps& column = kColumn;
  struct Case {
    CubeIndex from;
    bool isRow;
    std::vector<CubeIndex> walk;
  };
  const Case cases[] = {
      {{2, 1}, true, {{2, 1}, {3, 1}, {4, 1}, {1, 1}, {0, 1}}},
      {{2, 1}, false, {{2, 1}, {2, 2}, {2, 0}}},
      {{-1, 2}, true, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
      {{5, 2}, true, {{4, 2}, {3, 2}, {2, 2}, {1, 2}, {0, 2}}},
      {{3, -1}, false, {{3, 0}, {3, 1}, {3, 2}}},
      {{3, 3}, false, {{3, 2}, {3, 1}, {3, 0}}},
      {{-1, 5}, true, {}},  // past the grid: nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(powers::WalkLine(c.from, c.isRow ? row : column, grid), c.walk)
        << c.from.ToString() << (c.isRow ? " row" : " column");
  }
  // Plus: the tile, its row (right, then left), then its column (up, then down), each once.
  EXPECT_EQ(powers::WalkPlus({0, 0}, row, column, grid),
            (std::vector<CubeIndex>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {0, 2}}));
  EXPECT_EQ(powers::WalkPlus({4, 1}, row, column, grid),
            (std::vector<CubeIndex>{{4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}, {4, 2}, {4, 0}}));
}

TEST(LineWalk, AZeroStepWalksNowhere) {
  powers::IsTile everywhere = [](const CubeIndex&) { return true; };
  EXPECT_EQ(powers::WalkLine({1, 1}, {{{0, 0}, {0, 0}}}, everywhere),
            (std::vector<CubeIndex>{{1, 1}}));
}

TEST(LineWalk, AroundATileCentreFirstThenTheNeighboursThatExistInOrder) {
  struct Case {
    CubeIndex from;
    std::vector<CubeIndex> around;
  };
  const Case cases[] = {
      {{0, 0}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {{4, 2}, {{4, 2}, {4, 1}, {3, 2}, {3, 1}}},
      {{2, 0}, {{2, 0}, {2, 1}, {3, 0}, {1, 0}, {3, 1}, {1, 1}}},
      {{1, 1}, {{1, 1}, {1, 2}, {1, 0}, {2, 1}, {0, 1}, {2, 2}, {0, 0}, {2, 0}, {0, 2}}},
      {{5, 1}, {{4, 1}, {4, 0}, {4, 2}}},  // an arrow's place: only the tiles beside it
      {{8, 8}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(powers::WalkAround(c.from, kAround, InGrid), c.around) << c.from.ToString();
  // An offset met twice, or a zero one, adds no index twice.
  const powers::Around repeats{{{0, 0}, {1, 0}, {1, 0}, {0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}}};
  EXPECT_EQ(powers::WalkAround({0, 0}, repeats, InGrid),
            (std::vector<CubeIndex>{{0, 0}, {1, 0}, {0, 1}}));
}

TEST(PowerChanges, EachSelectedTileTakesItsOwnTargetAndHolesAreLeftOut) {
  // Row 1 from the left arrow stops at the hole, as the walk stops at the first index without a
  // tile; from the right arrow it walks the other way.
  EXPECT_EQ(Indices(powers::LineChanges({-1, 1}, kRow, TargetWithHole)),
            (std::vector<CubeIndex>{{0, 1}, {1, 1}}));
  EXPECT_EQ(Indices(powers::LineChanges({5, 1}, kRow, TargetWithHole)),
            (std::vector<CubeIndex>{{4, 1}, {3, 1}}));
  EXPECT_EQ(Indices(powers::LineChanges({0, -1}, kColumn, TargetWithHole)),
            (std::vector<CubeIndex>{{0, 0}, {0, 1}, {0, 2}}));
  // Plus on (2, 0): the tile, its row, then its column up to the hole.
  EXPECT_EQ(Indices(powers::PlusChanges({2, 0}, kRow, kColumn, TargetWithHole)),
            (std::vector<CubeIndex>{{2, 0}, {3, 0}, {4, 0}, {1, 0}, {0, 0}}));
  // The magic tile beside the hole: every neighbour but the hole.
  EXPECT_EQ(
      Indices(powers::MagicChanges({1, 1}, kAround, TargetWithHole)),
      (std::vector<CubeIndex>{{1, 1}, {1, 2}, {1, 0}, {0, 1}, {2, 2}, {0, 0}, {2, 0}, {0, 2}}));
  // The changes carry the colours themselves.
  EXPECT_EQ(powers::MagicChanges({4, 2}, kAround, TargetWithHole),
            (Changes{{{4, 2}, 15}, {{4, 1}, 10}, {{3, 2}, 14}, {{3, 1}, 9}}));
  EXPECT_TRUE(powers::MagicChanges({2, 1}, {}, TargetWithHole).empty()) << "a hole alone";
}

}  // namespace
