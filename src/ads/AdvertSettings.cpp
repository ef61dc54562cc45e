// Reading the advert settings asset.
#include "src/ads/AdvertSettings.h"

#include "engine/data/JsonAsset.h"

namespace {

using nlohmann::json;

// Turns the settings text into an AdvertSettings in which each field is either a checked value
// from the text or its built-in default. ParseAdvertSettings starts from the defaults and hands
// each field by reference to a reader for its shape: a text, a number in a range, a list of texts,
// or one number per advert kind. A reader writes to the field only once a value has passed, and
// otherwise adds a line to the shared problems list, so one bad field does not stop the rest from
// being read.
constexpr const char* kAsset = "Data/adverts";
// The order is that of the slots in loadSeconds and fillRate, which LocalAdverts indexes with
// int(kind).
const char* const kKinds[3] = {"banner", "interstitial", "rewarded"};

// An optional field read through a record of its own, so a bad field keeps only its own default.
void ReadText(const json& object, const char* key, std::string& out,
              std::vector<std::string>& problems) {
  engine::JsonRecord record(object);
  std::optional<std::string> text = record.OptionalText(key);
  // A missing key is no problem and leaves the default; an empty text is reported like a wrong
  // type.
  if (!record.ok() || (text && text->empty())) {
    problems.push_back(std::string(key) + " is not a text");
  } else if (text) {
    out = *text;
  }
}

void ReadNumber(const json& object, const std::string& key, double lo, double hi, float& out,
                std::vector<std::string>& problems) {
  engine::JsonRecord record(object);
  if (!record.Has(key)) return;
  double value = record.Number(key, lo, hi);
  if (!record.ok()) {
    problems.push_back(record.problem());
    return;
  }
  out = float(value);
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
  // Unusable items are dropped and the rest still replace the default: ["A", 3] gives {"A"} and a
  // problem. With no usable item, as in [], the default stays, so a list that starts non-empty
  // never becomes empty.
  if (read.empty() || read.size() != v.size())
    problems.push_back(std::string(key) + " is not a list of texts: " + engine::ShortJson(v));
  if (!read.empty()) out = std::move(read);
}

// {"banner": x, "interstitial": y, "rewarded": z}
void ReadByKind(const json& doc, const char* key, double lo, double hi, float (&out)[3],
                std::vector<std::string>& problems) {
  if (!doc.contains(key)) return;
  const json& v = doc[key];
  if (!v.is_object()) {
    problems.push_back(std::string(key) + " is not an object: " + engine::ShortJson(v));
    return;
  }
  // Kinds are read one by one: {"rewarded": 0.5} changes out[2] and leaves the other two as they
  // were.
  for (int k = 0; k < 3; ++k) ReadNumber(v, kKinds[k], lo, hi, out[k], problems);
}

}  // namespace

AdvertSettings ParseAdvertSettings(const std::string& text, std::vector<std::string>& problems) {
  AdvertSettings s;
  std::optional<json> doc = engine::ParseJsonAsset(text, kAsset);
  if (!doc || !doc->is_object()) {
    problems.push_back("the settings are not a JSON object");
    return s;
  }
  if (doc->contains("units")) {
    const json& units = (*doc)["units"];
    if (units.is_object()) {
      ReadText(units, "banner", s.bannerUnit, problems);
      ReadText(units, "interstitial", s.interstitialUnit, problems);
      ReadText(units, "rewarded", s.rewardedUnit, problems);
    } else {
      problems.push_back("units is not an object: " + engine::ShortJson(units));
    }
  }
  ReadTexts(*doc, "testDevices", s.testDevices, problems);
  ReadByKind(*doc, "loadSeconds", 0, 600, s.loadSeconds, problems);
  ReadByKind(*doc, "fillRate", 0, 1, s.fillRate, problems);
  // The lower bound of 1 matters: LocalAdverts::CountdownTick returns at once when no seconds
  // remain, so an interstitial started at 0 would never close by itself.
  ReadNumber(*doc, "interstitialSeconds", 1, 120, s.interstitialSeconds, problems);
  ReadNumber(*doc, "rewardedSeconds", 1, 120, s.rewardedSeconds, problems);
  ReadNumber(*doc, "interstitialGapSeconds", 0, 86400, s.interstitialGapSeconds, problems);
  ReadNumber(*doc, "firstInterstitialSeconds", 0, 86400, s.firstInterstitialSeconds, problems);
  ReadTexts(*doc, "cards", s.cards, problems);
  return s;
}
