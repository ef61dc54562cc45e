// The coins a day's puzzle pays on its first solve of the day: "dailyPuzzleCoins" in the prize
// table asset "Data/rewards".
#pragma once

#include <string_view>

#include "engine/core/Resources.h"

// What the game pays when the asset does not say, or says something that is not a small amount.
inline constexpr int kDefaultDailyPuzzleCoins = 25;
inline constexpr int kMostDailyPuzzleCoins = 1000;

int DailyPuzzleCoins(engine::Resources& resources);
// The same from the asset's text; a missing, broken or out-of-range value gives the default and a
// log line.
int DailyPuzzleCoinsIn(std::string_view text);
