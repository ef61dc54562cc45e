// Stars, coins and records of a solved level.
#include "src/board/rules/Rewards.h"

namespace rewards {

// Turns a solve time into stars and stars into coins, and compares results with stored ones; the
// time limits are inclusive, but a stored result is replaced only by a strictly better one.
int StarsForTime(float seconds, float star1, float star2) {
  if (seconds <= star1) return 3;
  if (seconds <= star2) return 2;
  return 1;
}

int CoinsForStars(int stars) {
  if (stars == 3) return kThreeStarCoins;
  if (stars == 2) return kTwoStarCoins;
  return kOneStarCoins;
}

bool StarsPay(std::optional<int> stored, int stars) {
  return !stored || *stored < stars;
}

bool IsNewBestTime(std::optional<float> stored, float seconds) {
  return !stored || seconds < *stored;
}

}  // namespace rewards
