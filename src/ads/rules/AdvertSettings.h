// What the local advert service is told by Resources/Data/adverts.json: the advert units, the test
// devices, how long each kind takes to load, how often a load fills, how long the full-screen
// adverts run and which house cards they show.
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
  // House cards the full-screen adverts take turns to show.
  std::vector<std::string> cards = {"Patterns", "LightOut"};
};

// Reads the settings text. Whatever is missing or of the wrong type keeps its default and is
// named in `problems`; a text that is not a JSON object gives every default.
AdvertSettings ParseAdvertSettings(const std::string& text, std::vector<std::string>& problems);

// Seconds before the next try after `failures` failed loads in a row (1, 2, ...): doubling from 5
// s, never more than two minutes.
float RetryDelaySeconds(int failures);
