// The fan's angles and hand-outs.
#include "src/screens/rules/RadialFan.h"

#include <algorithm>
#include <cmath>

namespace rules {

// Computes where the buttons of a fan go, how often those goals are handed out, and each frame's
// step towards them. The functions keep no state, so equal inputs give equal results.
int FanStepDegrees(int count) {
  return count > 1 ? 90 / (count - 1) : 0;
}

std::vector<FanPoint> FanGoals(FanPoint centre, int count, float distance, bool open) {
  // Every goal starts at the centre, which is already the closed answer; a negative count gives an
  // empty list.
  std::vector<FanPoint> goals(size_t(std::max(count, 0)), centre);
  if (!open) return goals;
  int step = FanStepDegrees(count);
  for (int i = 0; i < count; ++i) {
    float theta = float(step) * kDegreesToRadians * float(i);
    goals[size_t(i)] = {centre.x + std::cos(theta) * distance,
                        centre.y + std::sin(theta) * distance};
  }
  return goals;
}

int HandOuts(float distance, float speed) {
  float last = distance / speed;
  // No speed (or none that ends) hands out nothing, rather than for ever.
  if (!(speed > 0) || !std::isfinite(last)) return 0;
  // Distance 5 at speed 2 gives last = 2.5, so 0, 1 and 2 pass and n ends at 3.
  int n = 0;
  while (float(n) <= last) ++n;
  return n;
}

float Approach(float from, float to, float factor) {
  float t = std::clamp(factor, 0.f, 1.f);
  return from + (to - from) * t;
}

FanPoint Approach(FanPoint from, FanPoint to, float factor) {
  return {Approach(from.x, to.x, factor), Approach(from.y, to.y, factor)};
}

}  // namespace rules
