#include "src/board/rules/BoardFit.h"

#include <algorithm>

namespace boardfit {

Fit FitSquare(int across, float side, const Ring& ring) {
  Fit fit;
  if (across < 1 || side <= 0) return fit;
  // The tiles take all but the border on each side; an arrow keeps its share of the pitch as far
  // as the border holds it.
  const float room = std::max(0.f, side - 2 * ring.margin);
  fit.pitch = room / float(across);
  fit.arrow = std::max(
      0.f, std::min({ring.arrowShare * fit.pitch, ring.arrowLargest, ring.margin - 2 * ring.gap}));
  fit.ringStep = fit.pitch / 2 + ring.margin / 2;
  return fit;
}

float RingAlong(int i, int count, float pitch, float ringStep) {
  if (i < 0) return -ringStep;
  if (i >= count) return float(count - 1) * pitch + ringStep;
  return float(i) * pitch;
}

}  // namespace boardfit
