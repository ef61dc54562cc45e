// Reading and checking the link addresses.
#include "src/services/Links.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace {

constexpr const char* kStorePath = "/store/apps/details?id=";

bool PlainHost(const std::string& s) {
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
  bool clean = std::none_of(s.begin(), s.end(), [](unsigned char c) { return c <= 0x20; });
  return scheme && clean && s.size() > 8;
}

// The text under `key` when it passes `check`; otherwise "" and a log line.
template <class Check>
std::string Field(const nlohmann::json& doc, const char* key, Check check, const char* what) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_string()) {
    engine::Log::Error(std::string("links: \"") + key + "\" is missing; that link opens nothing");
    return "";
  }
  std::string value = it->get<std::string>();
  if (!check(value)) {
    engine::Log::Error(std::string("links: \"") + key + "\" is not " + what + ": \"" + value +
                       "\"; that link opens nothing");
    return "";
  }
  return value;
}

}  // namespace

std::string Links::StorePage(const std::string& scheme) const {
  if (storeHost.empty() || applicationId.empty()) return "";
  return scheme + "://" + storeHost + kStorePath + applicationId;
}

std::string Links::MoreGamePage(const std::string& key) const {
  for (const MoreGameEntry& e : moreGames) {
    if (e.key == key && !storeHost.empty())
      return "https://" + storeHost + kStorePath + e.applicationId;
  }
  return "";
}

Links Links::Parse(const std::string& text) {
  Links links;
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    engine::Log::Error("links: \"Data/links\" is malformed; no link opens anything");
    return links;
  }
  links.storeHost = Field(doc, "storeHost", PlainHost, "a host name");
  links.applicationId = Field(doc, "applicationId", PlainIdentifier, "an application identifier");
  links.facebook = Field(doc, "facebook", WebAddress, "a web address");
  links.twitter = Field(doc, "twitter", WebAddress, "a web address");
  links.privacyPolicy = Field(doc, "privacyPolicy", WebAddress, "a web address");
  auto games = doc.find("moreGames");
  if (games == doc.end() || !games->is_array()) {
    engine::Log::Error("links: \"moreGames\" is missing; the more-games panel stays empty");
    return links;
  }
  for (const nlohmann::json& g : *games) {
    if (!g.is_object()) continue;
    MoreGameEntry e{g.value("key", ""), g.value("name", ""), g.value("applicationId", "")};
    if (e.key.empty() || e.name.empty() || !PlainIdentifier(e.applicationId)) {
      engine::Log::Error(
          "links: a more-games entry lacks a key, a name or a plain identifier; "
          "it is left out");
      continue;
    }
    links.moreGames.push_back(std::move(e));
  }
  return links;
}

Links Links::Load(engine::Resources& resources) {
  std::optional<std::string> text = resources.LoadText("Data/links");
  if (!text) {
    engine::Log::Error("links: \"Data/links\" is missing; no link opens anything");
    return {};
  }
  return Parse(*text);
}
