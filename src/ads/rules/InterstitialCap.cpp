// The cap on full-screen adverts.
#include "src/ads/rules/InterstitialCap.h"

// Tests two minimum waits in turn, keeping no state between calls.
bool InterstitialMayShow(double sessionSeconds, std::optional<double> sinceLast, double gapSeconds,
                         double quietSeconds) {
  if (sessionSeconds < quietSeconds) return false;
  // A wait of exactly gapSeconds is enough.
  return !sinceLast || *sinceLast >= gapSeconds;
}
