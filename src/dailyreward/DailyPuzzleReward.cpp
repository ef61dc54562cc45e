// Reading the daily puzzle's reward from the prize table asset.
#include "src/dailyreward/DailyPuzzleReward.h"

#include <string>

#include <fmt/format.h>

#include "engine/data/JsonAsset.h"
#include "engine/log/Log.h"

namespace {

// Turns the prize table's JSON text into the coin amount for the daily puzzle. DailyPuzzleCoins
// loads the text and hands it to DailyPuzzleCoinsIn, which parses and range-checks it. A missing
// asset, unreadable JSON, an absent key and a bad value all end in the same default, so callers
// need no error path.
constexpr std::string_view kAsset = "Data/rewards";
constexpr std::string_view kKey = "dailyPuzzleCoins";

}  // namespace

int DailyPuzzleCoins(engine::Resources& resources) {
  std::optional<std::string> text = resources.LoadText(std::string(kAsset));
  if (!text) {
    engine::Log::Warning(fmt::format("{} is missing: the daily puzzle pays {} coins", kAsset,
                                     kDefaultDailyPuzzleCoins));
    return kDefaultDailyPuzzleCoins;
  }
  return DailyPuzzleCoinsIn(*text);
}

int DailyPuzzleCoinsIn(std::string_view text) {
  std::optional<nlohmann::json> root = engine::ParseJsonAsset(text, kAsset);
  if (!root) return kDefaultDailyPuzzleCoins;
  if (!root->is_object() || !root->contains(kKey)) {
    engine::Log::Warning(fmt::format("{} has no \"{}\": the daily puzzle pays {} coins", kAsset,
                                     kKey, kDefaultDailyPuzzleCoins));
    return kDefaultDailyPuzzleCoins;
  }
  engine::JsonRecord record(*root);
  // Zero is within range, so a table can switch the payment off and 0 is returned as it stands. A
  // value of 1001 is not clamped to 1000 but gives the default of 25.
  const long long coins = record.Int(kKey, 0, kMostDailyPuzzleCoins);
  if (!record.ok()) {
    engine::Log::Warning(fmt::format("{}: {} ({}); the daily puzzle pays {} coins", kAsset, kKey,
                                     record.problem(), kDefaultDailyPuzzleCoins));
    return kDefaultDailyPuzzleCoins;
  }
  return int(coins);
}
