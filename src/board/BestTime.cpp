// Stored best times through the one rule of what a time is.
#include "src/board/BestTime.h"

#include <fmt/format.h>

#include <limits>

#include "engine/log/Log.h"
#include "src/board/rules/LevelTexts.h"
#include "src/profile/PlayerData.h"

std::optional<float> StoredBestTime(const std::string& key) {
  if (!PlayerData::store || !PlayerData::store->HasKey(key)) return std::nullopt;
  // Another kind under the key reads as the default, which is no time either.
  float best = PlayerData::LoadPref(key, std::numeric_limits<float>::quiet_NaN());
  if (!leveltexts::IsRealTime(best)) {
    engine::Log::Warning(fmt::format("best time under {} is {}, not a time; it counts as absent",
                                     key.substr(0, 80), best));
    return std::nullopt;
  }
  return best;
}
