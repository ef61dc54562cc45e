// What Resources/Data/adverts.json says: the advert units, the test devices, how long each kind
// takes to load, how often a load fills, how long the full-screen adverts run and which house
// cards they show.
#pragma once

#include <string>
#include <vector>

struct AdvertSettings {
  std::string bannerUnit = "quiltra-house-banner";
  std::string interstitialUnit = "quiltra-house-interstitial";
  std::string rewardedUnit = "quiltra-house-rewarded";
  std::vector<std::string> testDevices = {"SIMULATOR"};
  // Seconds from a request to the advert being ready (or failing), by kind: banner,
  // interstitial, rewarded.
  float loadSeconds[3] = {1.0f, 2.0f, 3.0f};
  // The share of loads that fill, 0 to 1, by kind.
  float fillRate[3] = {1.0f, 1.0f, 1.0f};
  // Seconds a full-screen advert runs: the interstitial, the rewarded video.
  float interstitialSeconds = 5.0f;
  float rewardedSeconds = 15.0f;
  // Full-screen adverts between play: at least this many seconds apart, and none in a session's
  // first seconds.
  float interstitialGapSeconds = 120.0f;
  float firstInterstitialSeconds = 60.0f;
  // House cards the full-screen adverts take turns to show.
  std::vector<std::string> cards = {"Patterns", "LightOut"};
};

// Reads the settings text through the checked JSON reader. A field that is missing keeps its
// default; one of the wrong kind or out of range keeps it too and is named in `problems`; a text
// that cannot be read at all gives every default.
AdvertSettings ParseAdvertSettings(const std::string& text, std::vector<std::string>& problems);
