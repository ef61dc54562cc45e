// Reading the power catalogue asset (JSON).
#include "PowerData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/log/Log.h"

namespace {

bool PowerByName(const std::string& name, TavroPower& out) {
  for (int v = 0; v <= 7; ++v) {
    if (name == ToString(TavroPower(v))) {
      out = TavroPower(v);
      return true;
    }
  }
  return false;
}

}  // namespace

PowerData PowerData::Load(engine::Resources& resources) {
  std::optional<std::string> text = resources.LoadText("Data/powers");
  if (!text) {
    engine::Log::Error(
        "power catalogue \"Data/powers\" is missing: no starting powers, prices or countdowns");
    return {};
  }
  return Parse(*text, &resources);
}

PowerData PowerData::Parse(const std::string& text, engine::Resources* resources) {
  PowerData data;
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("powers") ||
      !doc["powers"].is_array()) {
    engine::Log::Error("power catalogue is malformed: expected {\"powers\": [...]}");
    return data;
  }
  for (const nlohmann::json& entry : doc["powers"]) {
    PowerProperty p;
    std::string id = entry.is_object() ? entry.value("id", std::string()) : std::string();
    bool numbers = entry.is_object() &&
                   entry.value("count", nlohmann::json()).is_number_integer() &&
                   entry.value("price", nlohmann::json()).is_number_integer() &&
                   entry.value("time", nlohmann::json()).is_number();
    if (!PowerByName(id, p.Id) || !numbers) {
      engine::Log::Error("power catalogue: skipping a malformed record " + entry.dump());
      continue;
    }
    p.PowerCount = std::max(0, entry["count"].get<int>());
    p.powerPrice = std::max(0, entry["price"].get<int>());
    p.PowerTime = std::max(0.f, entry["time"].get<float>());
    std::string icon = entry.value("icon", std::string());
    if (resources && !icon.empty()) p.Icon = resources->LoadPicture(icon);
    data._PowerProperties.push_back(p);
  }
  return data;
}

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

int PowerData::GetPowerPrice(TavroPower power) const {
  const PowerProperty* p = Find(power);
  return p ? p->powerPrice : 0;
}

engine::PictureRef PowerData::GetIcon(TavroPower power) const {
  const PowerProperty* p = Find(power);
  return p ? p->Icon : nullptr;
}
