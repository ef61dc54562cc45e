// The addresses the game links out to, read from "Data/links": the store's web host and this
// game's identifier, the maker's pages, the privacy page and the more-games entries.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Resources.h"

struct MoreGameEntry {
  std::string key;            // what the entry's button passes
  std::string name;           // the title shown on the entry
  std::string applicationId;  // its store page
};

struct Links {
  std::string storeHost;
  std::string applicationId;
  std::string facebook;
  std::string twitter;
  std::string privacyPolicy;
  std::string webApp;  // the game in a browser: a shared board's link is webApp + "#play=" + code
  std::vector<MoreGameEntry> moreGames;

  // The game's store page, "http" or "https" + "://" + host + "/store/apps/details?id=" + id;
  // "" when the host or the identifier is missing.
  std::string StorePage(const std::string& scheme) const;
  // The link that opens a board code in the browser game (or, without a web address, the bare
  // "quiltra:" link the desktop game takes).
  std::string BoardLink(const std::string& code) const;
  // The https store page of the entry with this key; "" for an unknown key.
  std::string MoreGamePage(const std::string& key) const;

  // A missing or malformed file, or a value that is not a plain host, identifier or web address,
  // is logged and left empty: that link then opens nothing.
  static Links Parse(const std::string& text);
  static Links Load(engine::Resources& resources);
};
