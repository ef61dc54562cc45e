// What a solved level earns: stars from the solve time, coins for stars and for a best time, and
// when a result replaces the stored one. Plain values in, plain values out.
#pragma once

#include <optional>

namespace rewards {

inline constexpr int kBestTimeCoins = 50;  // a first or better time on a free-mode board
inline constexpr int kThreeStarCoins = 100;
inline constexpr int kTwoStarCoins = 50;
inline constexpr int kOneStarCoins = 20;

// 3 stars at or under the level's first limit, 2 at or under its second, 1 otherwise.
int StarsForTime(float seconds, float star1, float star2);
// The coins a star count pays (a count outside 1..3 pays the one-star amount).
int CoinsForStars(int stars);
// A star count pays when none was stored yet or it beats the stored one; it then replaces it.
bool StarsPay(std::optional<int> stored, int stars);
// A time becomes the best when none was stored yet or it is shorter.
bool IsNewBestTime(std::optional<float> stored, float seconds);

}  // namespace rewards
