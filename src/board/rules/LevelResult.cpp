// The result of one solve, and when a board counts as solved.
#include "src/board/rules/LevelResult.h"

#include "src/board/rules/Rewards.h"

namespace rewards {

// Works out what one solve earns from the stored record and the time, and writes nothing itself.
// TimedResult settles the best time; the other result functions start from it and add stars or
// coins where their mode has them. ColorSolved and PatternSolved stand apart and only judge
// whether a board is finished.
LevelResult TimedResult(const StoredRecord& stored, float seconds) {
  LevelResult result;
  result.seconds = seconds;
  result.newBestTime = IsNewBestTime(stored.bestTime, seconds);
  // Reading the stored time relies on IsNewBestTime being true whenever none is stored.
  result.bestTime = result.newBestTime ? seconds : *stored.bestTime;
  return result;
}

LevelResult FreeModeResult(const StoredRecord& stored, float seconds) {
  LevelResult result = TimedResult(stored, seconds);
  if (result.newBestTime) result.coins = kBestTimeCoins;
  return result;
}

LevelResult PictureLevelResult(const StoredRecord& stored, float seconds, float star1,
                               float star2) {
  LevelResult result = TimedResult(stored, seconds);
  result.stars = StarsForTime(seconds, star1, star2);
  // A better count pays the whole amount of the new count, not the difference.
  result.newStars = StarsPay(stored.stars, result.stars);
  if (result.newStars) result.coins = CoinsForStars(result.stars);
  return result;
}

LevelResult LightOutResult(const StoredRecord& stored, float seconds) {
  return TimedResult(stored, seconds);
}

LevelResult SharedResult(const StoredRecord& stored, float seconds, float star1, float star2) {
  LevelResult result = TimedResult(stored, seconds);
  // With both limits at 0 stars stay 0, whereas StarsForTime would give at least 1.
  if (star1 > 0 || star2 > 0) result.stars = StarsForTime(seconds, star1, star2);
  return result;
}

bool ColorSolved(const std::vector<TileColours>& tiles) {
  if (tiles.empty()) return false;
  for (const TileColours& tile : tiles) {
    if (tile.current != tile.target) return false;
  }
  return true;
}

bool PatternSolved(const std::vector<std::vector<int>>& shown,
                   const std::vector<std::vector<int>>& target) {
  // Only the row counts are compared here; row lengths are checked one by one below, before target
  // is indexed.
  if (shown.empty() || shown.size() != target.size()) return false;
  for (size_t r = 0; r < shown.size(); ++r) {
    if (shown[r].empty() || shown[r].size() != target[r].size()) return false;
    for (size_t c = 0; c < shown[r].size(); ++c) {
      // A shown value below 1 fails even where target holds the same value.
      if (shown[r][c] < 1 || shown[r][c] != target[r][c]) return false;
    }
  }
  return true;
}

}  // namespace rewards
