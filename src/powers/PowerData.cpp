// Reading the power catalogue asset (JSON).
#include "src/powers/PowerData.h"

#include <algorithm>
#include <limits>

#include "engine/core/Resources.h"
#include "engine/data/JsonAsset.h"
#include "engine/log/Log.h"

namespace {

// Both limits are long long so they can be passed as the range of record.Int; a value accepted
// within them then survives the cast to int.
constexpr long long kIntMin = std::numeric_limits<int>::min();
constexpr long long kIntMax = std::numeric_limits<int>::max();
// A countdown longer than a day is a typing slip, not a power.
constexpr double kLongestTime = 86400;

// Tries the enum values 0 to 7 and compares each one's ToString text exactly. On no match out is
// left as it was. A power numbered 8 or above would not be found until the bound is raised.
bool PowerByName(const std::string& name, TavroPower& out) {
  for (int v = 0; v <= 7; ++v) {
    if (name == ToString(TavroPower(v))) {
      out = TavroPower(v);
      return true;
    }
  }
  return false;
}

// The light-out hint's price, or -1 (no hint) with a log line when it is missing or unusable.
int HintPrice(const nlohmann::json& doc, const char* asset) {
  auto found = doc.is_object() ? doc.find("lightOutHint") : doc.end();
  if (!doc.is_object() || found == doc.end()) {
    engine::Log::Warning(std::string(asset) +
                         ": no \"lightOutHint\" price; light out offers no hint");
    return -1;
  }
  engine::JsonRecord record(*found);
  int price = int(record.Int("price", 0, kIntMax));
  // The verdict is asked after the read, so the price above counts only once this passes. A price
  // of 0 is valid and is returned as 0, while -5 is out of range and ends as -1.
  if (!record.ok()) {
    engine::Log::Warning(std::string(asset) + ": \"lightOutHint\" unusable (" + record.problem() +
                         "); light out offers no hint");
    return -1;
  }
  return price;
}

}  // namespace

PowerData PowerData::Load(engine::Resources& resources) {
  std::optional<std::string> text = resources.LoadText("Data/powers");
  if (!text) {
    engine::Log::Error(
        "power catalogue \"Data/powers\" is missing: no starting powers, prices or countdowns");
    // The default catalogue has no records and a hint price of -1, so light out offers no hint
    // either.
    return {};
  }
  return Parse(*text, &resources);
}

PowerData PowerData::Parse(const std::string& text, engine::Resources* resources) {
  PowerData data;
  constexpr const char* kAsset = "power catalogue \"Data/powers\"";
  std::optional<nlohmann::json> doc = engine::ParseJsonAsset(text, kAsset);
  // Read before the powers array, so a catalogue without a usable array still returns its hint
  // price.
  if (doc) data.lightOutHintPrice = HintPrice(*doc, kAsset);
  const nlohmann::json* records = doc ? engine::JsonArrayAt(*doc, "powers", kAsset) : nullptr;
  if (!records) return data;
  for (size_t i = 0; i < records->size(); ++i) {
    engine::JsonRecord record((*records)[i]);
    PowerProperty p;
    const std::string id = record.Text("id");
    // A negative count reads as 0, as before; a negative price would sell the power for nothing,
    // so that record is refused (as is one that does not fit an int).
    p.PowerCount = std::max(0, int(record.Int("count", kIntMin, kIntMax)));
    p.powerPrice = int(record.Int("price", 0, kIntMax));
    // The time is treated like the count: -5 is in range and is raised to 0, while 90000 exceeds a
    // day and fails the record.
    p.PowerTime = std::max(0.f, float(record.Number("time", -kLongestTime, kLongestTime)));
    const std::string icon = record.OptionalText("icon").value_or("");
    // The name is looked up only when the fields read well, and p.Id is set here as a side effect.
    // A skipped record thus logs one reason: an unknown name here, or a field problem below.
    if (record.ok() && !PowerByName(id, p.Id)) {
      engine::Log::Warning(std::string(kAsset) + ": record " + std::to_string(i) +
                           " skipped (no power is called " + engine::ShortText(id) + ")");
      continue;
    }
    if (!record.ok()) {
      record.LogSkipped(kAsset, i);
      continue;
    }
    // Loaded after the checks, so a skipped record loads no picture. Without resources the icon
    // keeps its default.
    if (resources && !icon.empty()) p.Icon = resources->LoadPicture(icon);
    data._PowerProperties.push_back(p);
  }
  return data;
}

// The first match wins, so a later record with the same id is kept but not reached. The pointer
// leads into _PowerProperties and is invalid once that vector reallocates.
const PowerProperty* PowerData::Find(TavroPower power) const {
  for (const PowerProperty& p : _PowerProperties) {
    if (p.Id == power) return &p;
  }
  return nullptr;
}

int PowerData::GetPowerNo(TavroPower power) const {
  const PowerProperty* p = Find(power);
  return p ? p->PowerCount : 0;
}

float PowerData::GetPowerTime(TavroPower power) const {
  const PowerProperty* p = Find(power);
  return p ? p->PowerTime : 0;
}

// An answer of 0 means either a price of 0 or a power not in the catalogue; Find tells the two
// apart.
int PowerData::GetPowerPrice(TavroPower power) const {
  const PowerProperty* p = Find(power);
  return p ? p->powerPrice : 0;
}

engine::PictureRef PowerData::GetIcon(TavroPower power) const {
  const PowerProperty* p = Find(power);
  return p ? p->Icon : nullptr;
}
