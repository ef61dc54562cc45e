// What one solve decides, before anything is written: the best time, the stars, the unlock and the
// coins, from what the store held for the level and the solve itself. The board stores the whole
// result in one change, so leaving, a new game or a kill never finds half of it.
#pragma once

#include <optional>
#include <vector>

namespace rewards {

// What the store held for a level before the solve; absent (or damaged) values are none.
struct StoredRecord {
  std::optional<float> bestTime;
  std::optional<int> stars;
};

struct LevelResult {
  float seconds = 0;         // the time of this solve
  float bestTime = 0;        // the level's best time once this solve is counted
  bool newBestTime = false;  // bestTime is this solve's time and replaces the stored one
  int stars = 0;             // earned by this solve (picture levels; 0 elsewhere)
  bool newStars = false;     // stars replace the stored count
  int coins = 0;             // paid for this solve, 0 when it earns nothing
};

// The best-time rule of every mode: a first time, or a shorter one, becomes the best.
LevelResult TimedResult(const StoredRecord& stored, float seconds);
// Normal mode: a first or better time at a board size pays kBestTimeCoins.
LevelResult FreeModeResult(const StoredRecord& stored, float seconds);
// Picture level: stars from the limits; a first or better count is stored and pays its whole
// amount.
LevelResult PictureLevelResult(const StoredRecord& stored, float seconds, float star1, float star2);
// Light out: the best time only; nothing is paid.
LevelResult LightOutResult(const StoredRecord& stored, float seconds);
// A board from a code (shared, or a day's puzzle): the best time only; the stars of a board with
// limits are counted for its card but never kept, and nothing is paid, so codes cannot farm coins.
LevelResult SharedResult(const StoredRecord& stored, float seconds, float star1, float star2);

// A tile's shown and wanted colour.
struct TileColours {
  int current = 0;
  int target = 0;
};
// Every tile shows its target colour. A board without tiles (a failed start) is never solved.
bool ColorSolved(const std::vector<TileColours>& tiles);
// shown[r][c] is the colour the tile at row r, column c shows (a missing tile: any value below 1);
// target is the level's picture. Solved when both cover the same rows and columns and agree.
bool PatternSolved(const std::vector<std::vector<int>>& shown,
                   const std::vector<std::vector<int>>& target);

}  // namespace rewards
