// Reading a level's record and storing a solve's result in one change.
#include "src/board/LevelRecord.h"

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "src/board/BestTime.h"
#include "src/profile/PlayerData.h"

namespace {

bool Has(const std::string& key) {
  return PlayerData::store && !key.empty() && PlayerData::store->HasKey(key);
}

std::optional<int> StoredStars(const std::string& key) {
  if (!Has(key)) return std::nullopt;
  int stars = PlayerData::LoadPref(key, -1);
  if (stars < 0 || stars > 3) {
    engine::Log::Warning(
        fmt::format("star count under {} is {}, not a count; it counts as absent", key, stars));
    return std::nullopt;
  }
  return stars;
}

}  // namespace

rewards::StoredRecord ReadLevelRecord(const LevelKeys& keys) {
  return {StoredBestTime(keys.bestTime), StoredStars(keys.stars)};
}

bool StoreLevelResult(const LevelKeys& keys, const rewards::LevelResult& result) {
  auto change = PlayerData::BeginTransaction();
  if (!keys.unlock.empty()) PlayerData::SavePref(keys.unlock, 1);
  if (result.newBestTime) PlayerData::SavePref(keys.bestTime, result.seconds);
  if (result.newStars && !keys.stars.empty()) PlayerData::SavePref(keys.stars, result.stars);
  if (result.coins != 0) PlayerData::AddCoins(result.coins);
  if (change.Commit()) return true;
  PlayerData::ReloadBalances();
  engine::Log::Warning(
      fmt::format("the result under {} was not stored: {} coins, best time and unlock are not kept",
                  keys.bestTime, result.coins));
  return false;
}
