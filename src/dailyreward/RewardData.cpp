// Reading the prize table asset (JSON).
#include "src/dailyreward/RewardData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/data/JsonAsset.h"
#include "engine/log/Log.h"

namespace {

// The entry, or none when a field is missing, of the wrong kind or out of range.
std::optional<RewardData> ParseEntry(const nlohmann::json& entry, engine::Resources* resources) {
  if (!entry.is_object()) return std::nullopt;
  // A missing field comes back as a JSON null, which fails the kind tests below, so an absent
  // field and a wrongly typed one end the same way.
  const nlohmann::json& item = entry.value("item", nlohmann::json());
  const nlohmann::json& count = entry.value("count", nlohmann::json());
  const nlohmann::json& percent = entry.value("percent", nlohmann::json());
  // The count has to be written as an integer: 50 passes, 50.0 does not. The percent may be
  // either, so 30 and 30.5 both pass.
  if (!item.is_string() || !count.is_number_integer() || !percent.is_number()) return std::nullopt;
  std::optional<RewardItem> kind = RewardItemByName(item.get<std::string>());
  long long amount = count.get<long long>();
  double weight = percent.get<double>();
  // Tested while still a long long, so a count of 5000000000 is refused here and not cut down by
  // the cast to int. The upper limit equals kMostPerPrize in DrawnGift.h: raised here alone, it
  // would let in prizes that ParseDrawnGift refuses to read back.
  if (!kind || amount < 1 || amount > 1'000'000 || !std::isfinite(weight) || weight < 0 ||
      weight > 100) {
    return std::nullopt;
  }
  RewardData data;
  data.rewardItem = *kind;
  data.rewardCount = static_cast<int>(amount);
  data.ProbabilityPercent = static_cast<float>(weight);
  std::string icon = entry.value("icon", std::string());
  // Without resources the entry is still read, just with no picture.
  if (resources && !icon.empty()) data.rewardIcon = resources->LoadPicture(icon);
  return data;
}

}  // namespace

std::vector<RewardData> RewardData::Load(engine::Resources& resources) {
  std::optional<std::string> text = resources.LoadText("Data/rewards");
  if (!text) {
    engine::Log::Error("prize table \"Data/rewards\" is missing: no daily gift can be drawn");
    return {};
  }
  return Parse(*text, &resources);
}

std::vector<RewardData> RewardData::Parse(const std::string& text, engine::Resources* resources) {
  std::vector<RewardData> table;
  // Through the checked reader: no text too large or nested too deep is parsed.
  std::optional<nlohmann::json> doc = engine::ParseJsonAsset(text, "prize table \"Data/rewards\"");
  // contains() has to come before operator[], which on a non-const document would add a null
  // "rewards" when there is none.
  if (!doc || !doc->is_object() || !doc->contains("rewards") || !(*doc)["rewards"].is_array()) {
    engine::Log::Error("prize table is malformed: expected {\"rewards\": [...]}");
    return table;
  }
  for (const nlohmann::json& entry : (*doc)["rewards"]) {
    if (std::optional<RewardData> data = ParseEntry(entry, resources)) {
      // Entries keep the file's order, and the weight of a skipped one is not shared out: 30, 50
      // and 20 with the second broken leave 30 and 20.
      table.push_back(*data);
    } else {
      engine::Log::Error("prize table: skipping a malformed entry " + engine::ShortJson(entry) +
                         " (item: a prize kind, count: 1 or more, percent: 0 to 100)");
    }
  }
  // A draw over weights that are all 0 would always hand out the first prize.
  if (!table.empty() && std::all_of(table.begin(), table.end(), [](const RewardData& r) {
        return r.ProbabilityPercent <= 0;
      })) {
    engine::Log::Error("prize table: every weight is 0, so no prize can be drawn");
    table.clear();
  }
  return table;
}
