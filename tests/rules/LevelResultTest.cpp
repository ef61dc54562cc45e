// What one solve decides from the stored record, and when a board counts as solved, without a
// scene.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "src/board/rules/LevelResult.h"
#include "src/lightout/rules/LightOutSolved.h"

namespace {

using rewards::LevelResult;
using rewards::StoredRecord;

// Stars and time are judged apart. With {30, 2} stored, a solve in 25 s is a new best time but the
// same two stars, so it pays nothing; with {50, 0} stored, a solve in 60 s earns a first star and
// 20 coins while the best time stays 50. Going from two stars to three pays the full 100, not the
// difference of 50.
TEST(LevelResultTest, PictureLevelsStoreABetterCountAndPayItsWholeAmount) {
  struct Case {
    const char* what;
    // Best time, then stars. Either may be absent, which is not the same as a stored 0.
    StoredRecord stored;
    float seconds;
    int stars;
    bool newStars;
    int coins;
    bool newBest;
    // The time that stands after the solve: the lower of the stored and the new one, or the new
    // one when none was stored.
    float best;
  };
  // Limits 20 s and 35 s.
  const Case cases[] = {
      {"first solve, three stars", {}, 20, 3, true, 100, true, 20},
      {"first solve, two stars", {}, 20.5f, 2, true, 50, true, 20.5f},
      {"first solve, one star", {}, 36, 1, true, 20, true, 36},
      {"two stars, then three", {30, 2}, 10, 3, true, 100, true, 10},
      {"three stars, then two", {10, 3}, 30, 2, false, 0, false, 10},
      {"the same count again, faster", {30, 2}, 25, 2, false, 0, true, 25},
      {"a stored 0 is beaten by one star", {50, 0}, 60, 1, true, 20, false, 50},
      {"stars stored, no time (damaged)", {std::nullopt, 3}, 40, 1, false, 0, true, 40},
      {"an equal time is no record", {20, 3}, 20, 3, false, 0, false, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first limit includes its own value: 20 s still earns three stars and 20.5 s earns two.
    // Past 35 s a solve keeps one star.
    const LevelResult r = rewards::PictureLevelResult(c.stored, c.seconds, 20, 35);
    EXPECT_EQ(r.stars, c.stars);
    EXPECT_EQ(r.newStars, c.newStars);
    EXPECT_EQ(r.coins, c.coins);
    EXPECT_EQ(r.newBestTime, c.newBest);
    EXPECT_FLOAT_EQ(r.bestTime, c.best);
    // The result carries this solve's own time even when it is slower, so 30 s is reported beside
    // a best of 10.
    EXPECT_FLOAT_EQ(r.seconds, c.seconds);
  }
}

// Both modes call a time new when none is stored or when it is strictly lower, so 70 against 70 is
// no record. Free mode pays a flat 50 exactly when that happens, whatever the margin.
TEST(LevelResultTest, FreeModePaysForAFirstOrBetterTimeAndLightOutPaysNothing) {
  struct Case {
    std::optional<float> stored;
    float seconds;
    bool newBest;
    int freeCoins;
  };
  // The last row makes 0 s a valid first time, so a zero must not be read as a missing one.
  const Case cases[] = {{std::nullopt, 75.4f, true, 50},
                        {75.4f, 80, false, 0},
                        {75.4f, 70, true, 50},
                        {70, 70, false, 0},
                        {std::nullopt, 0, true, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    const LevelResult free = rewards::FreeModeResult({c.stored, std::nullopt}, c.seconds);
    EXPECT_EQ(free.newBestTime, c.newBest);
    EXPECT_EQ(free.coins, c.freeCoins);
    EXPECT_EQ(free.stars, 0);
    EXPECT_FALSE(free.newStars);
    const LevelResult dark = rewards::LightOutResult({c.stored, std::nullopt}, c.seconds);
    EXPECT_EQ(dark.newBestTime, c.newBest);
    // The stored time is read only when no new best is expected. A row without a stored time must
    // therefore expect a new best, or this would dereference an empty optional.
    EXPECT_FLOAT_EQ(dark.bestTime, c.newBest ? c.seconds : *c.stored);
    EXPECT_EQ(dark.coins, 0);
  }
}

// A board from a code keeps its best time and counts stars for its card, but never pays or keeps
// them, whatever the store held.
TEST(LevelResultTest, ABoardFromACodeKeepsItsBestTimeAndPaysNothing) {
  struct Case {
    rewards::StoredRecord stored;
    float seconds;
    float star1, star2;  // 0, 0: a board without limits
    bool newBest;
    int stars;
  };
  // The 40 s row improves from one star to three at 15 s and still gains no coins. In the last row
  // both limits are 0, which gives 0 stars instead of the single star that a time past both limits
  // would otherwise earn.
  const Case cases[] = {
      {{std::nullopt, std::nullopt}, 30, 20, 35, true, 2},
      {{25.f, std::nullopt}, 30, 20, 35, false, 2},
      {{40.f, 1}, 15, 20, 35, true, 3},
      {{std::nullopt, std::nullopt}, 50, 20, 35, true, 1},
      {{10.f, std::nullopt}, 12, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    const LevelResult r = rewards::SharedResult(c.stored, c.seconds, c.star1, c.star2);
    EXPECT_EQ(r.newBestTime, c.newBest);
    EXPECT_FLOAT_EQ(r.bestTime, c.newBest ? c.seconds : *c.stored.bestTime);
    EXPECT_EQ(r.stars, c.stars);
    EXPECT_FALSE(r.newStars) << "a code's stars are never kept";
    EXPECT_EQ(r.coins, 0);
  }
}

// An empty board needs its own check in both functions, since a plain test that all tiles match is
// true when there are none.
TEST(LevelResultTest, ABoardIsSolvedOnlyWhenEveryTileShowsItsTarget) {
  using rewards::TileColours;
  EXPECT_TRUE(rewards::ColorSolved({{3, 3}, {3, 3}}));
  EXPECT_FALSE(rewards::ColorSolved({{3, 3}, {2, 3}}));
  EXPECT_FALSE(rewards::ColorSolved({})) << "a board that was never built";

  using Grid = std::vector<std::vector<int>>;
  // Three rows by two columns, so a mix-up of rows and columns cannot pass unnoticed.
  const Grid target{{1, 4}, {4, 4}, {2, 1}};
  struct Case {
    const char* what;
    Grid shown;
    bool solved;
  };
  // A grid of another size counts as unsolved even though each tile it does have matches, so sizes
  // must be compared before cells are.
  const Case cases[] = {
      {"every tile at its target", target, true},
      {"one tile off", {{1, 4}, {4, 4}, {2, 2}}, false},
      {"a row missing", {{1, 4}, {4, 4}}, false},
      {"a column missing", {{1}, {4}, {2}}, false},
      {"a tile missing", {{1, 4}, {4, 0}, {2, 1}}, false},
      {"nothing built", {}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rewards::PatternSolved(c.shown, target), c.solved) << c.what;
  // Equality alone is not enough: here shown and target are both 0 and the board is still
  // unsolved.
  EXPECT_FALSE(rewards::PatternSolved({{0}}, {{0}})) << "colour 0 is never shown by a tile";
}

// The first flag of a tile says whether it is shown, the second whether it is switched. Holes are
// skipped whatever their second flag holds, but at least one shown tile is required, so {false,
// true} beside {false, false} is not a solved board.
TEST(LevelResultTest, ALightOutBoardIsSolvedWhenEveryShownTileIsSwitched) {
  using lightout::TileState;
  struct Case {
    const char* what;
    std::vector<TileState> tiles;
    bool solved;
  };
  const Case cases[] = {
      {"all switched", {{true, true}, {true, true}}, true},
      {"one not switched", {{true, true}, {true, false}}, false},
      {"a hole never counts", {{true, true}, {false, false}}, true},
      {"only holes", {{false, true}, {false, false}}, false},
      {"no tiles", {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(lightout::Solved(c.tiles), c.solved) << c.what;
}

}  // namespace
