// Reading the advert settings and the wait before a failed load is tried again.
#include "AdvertSettings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Reads advert settings from JSON text and works out the wait before a failed load is retried.
// ParseAdvertSettings starts from the defaults and lets one helper per field shape overwrite them,
// collecting complaints in `problems` as it goes. ReadByKind relies on the order of this table,
// since a name's position is its index in the three-element arrays. RetryDelaySeconds stands apart
// and depends on its argument alone.
const char* const kKinds[3] = {"banner", "interstitial", "rewarded"};

void ReadText(const json& doc, const char* key, std::string& out,
              std::vector<std::string>& problems) {
  if (!doc.contains(key)) return;
  const json& v = doc[key];
  if (v.is_string() && !v.get<std::string>().empty()) {
    out = v.get<std::string>();
  } else {
    problems.push_back(std::string(key) + " is not a text");
  }
}

// A number within [lo, hi]; anything else keeps the default.
void ReadNumber(const json& doc, const std::string& key, float lo, float hi, float& out,
                std::vector<std::string>& problems) {
  if (!doc.contains(key)) return;
  const json& v = doc[key];
  // Both bounds are accepted, and the comparison is made in double before the value is narrowed to
  // float.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo ||
      v.get<double>() > hi) {
    problems.push_back(key + " is not a number from " + std::to_string(int(lo)) + " to " +
                       std::to_string(int(hi)));
    return;
  }
  out = v.get<float>();
}

void ReadTexts(const json& doc, const char* key, std::vector<std::string>& out,
               std::vector<std::string>& problems) {
  if (!doc.contains(key)) return;
  const json& v = doc[key];
  std::vector<std::string> read;
  if (v.is_array()) {
    for (const json& item : v) {
      if (item.is_string() && !item.get<std::string>().empty()) read.push_back(item);
    }
  }
  if (read.empty() || read.size() != v.size()) {
    problems.push_back(std::string(key) + " is not a list of texts");
    // With some good entries the list is still replaced: ["A", 3] is reported and leaves {"A"};
    // with none the default stays.
    if (read.empty()) return;
  }
  out = std::move(read);
}

// {"banner": x, "interstitial": y, "rewarded": z}
void ReadByKind(const json& doc, const char* key, float lo, float hi, float (&out)[3],
                std::vector<std::string>& problems) {
  if (!doc.contains(key)) return;
  const json& v = doc[key];
  if (!v.is_object()) {
    problems.push_back(std::string(key) + " is not an object");
    return;
  }
  for (int k = 0; k < 3; ++k) {
    if (!v.contains(kKinds[k])) continue;
    // Wrapped in a one-field object under a dotted name, so that ReadNumber's message says
    // "fillRate.banner" and not just "banner".
    json one = {{std::string(key) + "." + kKinds[k], v[kKinds[k]]}};
    ReadNumber(one, std::string(key) + "." + kKinds[k], lo, hi, out[k], problems);
  }
}

}  // namespace

AdvertSettings ParseAdvertSettings(const std::string& text, std::vector<std::string>& problems) {
  AdvertSettings s;
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // test turns into plain defaults.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    problems.push_back("the settings are not a JSON object");
    return s;
  }
  if (doc.contains("units")) {
    const json& units = doc["units"];
    if (units.is_object()) {
      ReadText(units, "banner", s.bannerUnit, problems);
      ReadText(units, "interstitial", s.interstitialUnit, problems);
      ReadText(units, "rewarded", s.rewardedUnit, problems);
    } else {
      problems.push_back("units is not an object");
    }
  }
  ReadTexts(doc, "testDevices", s.testDevices, problems);
  ReadByKind(doc, "loadSeconds", 0, 600, s.loadSeconds, problems);
  ReadByKind(doc, "fillRate", 0, 1, s.fillRate, problems);
  ReadNumber(doc, "interstitialSeconds", 1, 120, s.interstitialSeconds, problems);
  ReadNumber(doc, "rewardedSeconds", 1, 120, s.rewardedSeconds, problems);
  ReadTexts(doc, "cards", s.cards, problems);
  return s;
}

float RetryDelaySeconds(int failures) {
  // Zero or less counts as one failure, and the cap of 16 keeps the shift at 15 or below, well
  // within an int.
  int n = std::clamp(failures, 1, 16);
  // 1 failure gives 5 s, 2 give 10 and 5 give 80; 6 would give 160 and is held at 120.
  return std::min(120.0f, 5.0f * float(1 << (n - 1)));
}
