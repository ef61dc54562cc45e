// libFuzzer target for the advert settings: no input may crash the reader, and every setting it
// gives is one the advert service can run with.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "fuzz/FuzzSupport.h"
#include "src/ads/AdvertSettings.h"

using fuzzsupport::Check;

// Takes the input's bytes as settings text, parses it once and holds the result to its bounds. A
// broken bound aborts the process, which is how libFuzzer learns of it. Input clears the recent
// log lines first, so the length check at the end covers just what this parse logged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzzsupport::Input(data, size);
  std::vector<std::string> problems;
  const AdvertSettings s = ParseAdvertSettings(text, problems);
  for (const std::string* unit : {&s.bannerUnit, &s.interstitialUnit, &s.rewardedUnit}) {
    Check(!unit->empty(), "every advert kind has a unit");
  }
  Check(!s.testDevices.empty() && !s.cards.empty(), "test devices and house cards are kept");
  for (int k = 0; k < 3; ++k) {
    // Infinity would pass the test against zero, so isfinite has to stand beside it; NaN fails
    // both.
    Check(std::isfinite(s.loadSeconds[k]) && s.loadSeconds[k] >= 0, "loads take a finite time");
    Check(std::isfinite(s.fillRate[k]) && s.fillRate[k] >= 0 && s.fillRate[k] <= 1,
          "fill rates are shares");
  }
  Check(std::isfinite(s.interstitialSeconds) && s.interstitialSeconds >= 0 &&
            std::isfinite(s.rewardedSeconds) && s.rewardedSeconds >= 0,
        "full-screen adverts run a finite time");
  // Problems come back in their own list, apart from the log, so their length is checked
  // separately.
  for (const std::string& problem : problems) {
    Check(problem.size() < 1000, "problems are said shortly");
  }
  fuzzsupport::CheckLogLinesShort();
  return 0;
}
