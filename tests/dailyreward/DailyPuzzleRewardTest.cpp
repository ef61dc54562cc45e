// The daily puzzle's reward from the prize table asset: the value as written, or the default and a
// log line for one that is missing, damaged or out of range.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "src/dailyreward/DailyPuzzleReward.h"

namespace {

TEST(DailyPuzzleReward, TheTableSaysWhatTheDayPaysOrTheDefaultStands) {
  struct Case {
    const char* text;
    int coins;
    const char* logged;  // a fragment of the warning, or "" for none
  };
  const Case cases[] = {
      {R"({"dailyPuzzleCoins": 40, "rewards": []})", 40, ""},
      {R"({"dailyPuzzleCoins": 0, "rewards": []})", 0, ""},
      {R"({"rewards": []})", kDefaultDailyPuzzleCoins, "has no \"dailyPuzzleCoins\""},
      {R"({"dailyPuzzleCoins": -5})", kDefaultDailyPuzzleCoins, "dailyPuzzleCoins"},
      {R"({"dailyPuzzleCoins": 1000001})", kDefaultDailyPuzzleCoins, "dailyPuzzleCoins"},
      {R"({"dailyPuzzleCoins": 2147483648})", kDefaultDailyPuzzleCoins, "dailyPuzzleCoins"},
      {R"({"dailyPuzzleCoins": "25"})", kDefaultDailyPuzzleCoins, "dailyPuzzleCoins"},
      {R"({"dailyPuzzleCoins": 2.5})", kDefaultDailyPuzzleCoins, "dailyPuzzleCoins"},
      {R"([25])", kDefaultDailyPuzzleCoins, "has no"},
      {"not json", kDefaultDailyPuzzleCoins, "Data/rewards"},
  };
  for (const Case& c : cases) {
    engine::Log::ClearRecent();
    EXPECT_EQ(DailyPuzzleCoinsIn(c.text), c.coins) << c.text;
    if (*c.logged) {
      EXPECT_TRUE(engine::Log::Contains(c.logged)) << c.text;
    } else {
      EXPECT_TRUE(engine::Log::Recent().empty()) << c.text;
    }
  }
}

}  // namespace
