#include "src/board/rules/BoardFit.h"

#include <algorithm>

namespace boardfit {

Fit FitSquare(int across, float side, const Ring& ring) {
  Fit fit;
  if (across < 1 || side <= 0) return fit;
  const float n = float(across);
  // Both ring sides hold the margin and the gap; the arrows take a share of the pitch.
  const float room = std::max(0.f, side - 2 * (ring.margin + ring.gap));
  fit.pitch = room / (n + 2 * ring.arrowShare);
  fit.arrow = ring.arrowShare * fit.pitch;
  if (fit.arrow > ring.arrowLargest) {
    fit.arrow = ring.arrowLargest;
    fit.pitch = std::max(0.f, room - 2 * fit.arrow) / n;
  }
  fit.ringStep = fit.pitch / 2 + ring.margin + ring.gap + fit.arrow / 2;
  return fit;
}

float RingAlong(int i, int count, float pitch, float ringStep) {
  if (i < 0) return -ringStep;
  if (i >= count) return float(count - 1) * pitch + ringStep;
  return float(i) * pitch;
}

}  // namespace boardfit
