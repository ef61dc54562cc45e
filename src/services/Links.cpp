// Reading and checking the link addresses.
#include "src/services/Links.h"

#include <algorithm>
#include <cctype>

#include "engine/data/JsonAsset.h"
#include "engine/log/Log.h"

namespace {

// Reads the link file into a Links value and builds store page addresses from it. Load fetches the
// text and Parse checks it field by field, so one bad value empties its own link and leaves the
// others working. The page builders return an empty string when a part they need is absent, which
// callers can test before opening anything. The checks at the top decide which characters a value
// may hold, since host and identifiers are joined into an address without escaping.
constexpr const char* kAsset = "links \"Data/links\"";
constexpr const char* kStorePath = "/store/apps/details?id=";

bool PlainHost(const std::string& s) {
  // The character is taken as unsigned because std::isalnum is undefined for negative values other
  // than EOF.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-';
  });
}

bool PlainIdentifier(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '_';
  });
}

bool WebAddress(const std::string& s) {
  bool scheme = s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0;
  // Refuses control characters and spaces anywhere in the text; bytes above 0x7F pass.
  bool clean =
      std::none_of(s.begin(), s.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
  // Something other than slashes must follow the colon, so a bare scheme with its two slashes
  // fails.
  return scheme && clean && s.find_first_not_of('/', s.find(':') + 1) != std::string::npos;
}

// The text under `key` when it passes `check`; otherwise "" and a log line.
template <class Check>
std::string Field(const nlohmann::json& root, const char* key, Check check, const char* what) {
  engine::JsonRecord record(root);
  std::string value = record.Text(key);
  // A failed read is reported with the record's own problem, before the check can judge the value.
  if (!record.ok()) {
    engine::Log::Error(std::string(kAsset) + ": " + record.problem() + "; that link opens nothing");
    return "";
  }
  if (!check(value)) {
    engine::Log::Error(std::string(kAsset) + ": \"" + key + "\" is not " + what + ": " +
                       engine::ShortText(value) + "; that link opens nothing");
    return "";
  }
  return value;
}

}  // namespace

std::string Links::StorePage(const std::string& scheme) const {
  if (storeHost.empty() || applicationId.empty()) return "";
  return scheme + "://" + storeHost + kStorePath + applicationId;
}

std::string Links::BoardLink(const std::string& code) const {
  if (webApp.empty()) return "quiltra:" + code;
  return webApp + "#play=" + code;
}

std::string Links::MoreGamePage(const std::string& key) const {
  if (storeHost.empty()) return "";
  // The first entry wins when two share a key, as Parse does not reject duplicates.
  for (const MoreGameEntry& e : moreGames) {
    if (e.key == key) return "https://" + storeHost + kStorePath + e.applicationId;
  }
  return "";
}

Links Links::Parse(const std::string& text) {
  Links links;
  std::optional<nlohmann::json> doc = engine::ParseJsonAsset(text, kAsset);
  if (!doc || !doc->is_object()) {
    if (doc) engine::Log::Error(std::string(kAsset) + " is malformed: expected an object");
    return links;
  }
  links.storeHost = Field(*doc, "storeHost", PlainHost, "a host name");
  links.applicationId = Field(*doc, "applicationId", PlainIdentifier, "an application identifier");
  links.facebook = Field(*doc, "facebook", WebAddress, "a web address");
  links.twitter = Field(*doc, "twitter", WebAddress, "a web address");
  links.privacyPolicy = Field(*doc, "privacyPolicy", WebAddress, "a web address");
  links.webApp = Field(*doc, "webApp", WebAddress, "a web address");
  const nlohmann::json* games = engine::JsonArrayAt(*doc, "moreGames", kAsset);
  if (!games) return links;
  for (size_t i = 0; i < games->size(); ++i) {
    engine::JsonRecord record((*games)[i]);
    MoreGameEntry e{record.Text("key"), record.Text("name"), record.Text("applicationId")};
    if (!record.ok()) {
      record.LogSkipped(kAsset, i);
      continue;
    }
    if (e.key.empty() || e.name.empty() || !PlainIdentifier(e.applicationId)) {
      engine::Log::Warning(std::string(kAsset) + ": record " + std::to_string(i) +
                           " skipped (an empty key or name, or an identifier that is not plain)");
      continue;
    }
    links.moreGames.push_back(std::move(e));
  }
  return links;
}

Links Links::Load(engine::Resources& resources) {
  std::optional<std::string> text = resources.LoadText("Data/links");
  if (!text) {
    engine::Log::Error(std::string(kAsset) + " is missing; no link opens anything");
    return {};
  }
  return Parse(*text);
}
