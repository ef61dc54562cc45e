// The growing wait between tries of a failed rewarded-video load.
#include "src/ads/rules/RetryDelay.h"

#include <algorithm>

float RetryDelaySeconds(int failures) {
  int n = std::clamp(failures, 1, 16);
  return std::min(120.0f, 5.0f * float(1 << (n - 1)));
}
