// Letterbox arithmetic, pointer mapping, window size and frame step for the SDL backend.
#include "engine/sdl/View.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

// Computes how the reference screen maps to output pixels, and how long a frame steps. Fit picks
// the scale and offset that the other mappings rely on: drawing goes through ToOutput and Snap,
// while pointer positions are first scaled from window points to output pixels and then taken back
// through ToReference. The functions keep no state.
View View::Fit(int outputWidth, int outputHeight, const Insets& insets) {
  View v;
  v.outputWidth = std::max(outputWidth, 0);
  v.outputHeight = std::max(outputHeight, 0);
  if (v.outputWidth == 0 || v.outputHeight == 0) return v;
  // The frame stands inside the insets; insets that leave less than a quarter of a side are not
  // taken (a page that reports nonsense still shows the game).
  int left = std::max(insets.left, 0), right = std::max(insets.right, 0);
  int top = std::max(insets.top, 0), bottom = std::max(insets.bottom, 0);
  // Each axis is judged alone: at width 1000, insets of 400 and 400 leave 200, under 250, so both
  // are dropped while top and bottom may stay.
  if (v.outputWidth - left - right < v.outputWidth / 4) left = right = 0;
  if (v.outputHeight - top - bottom < v.outputHeight / 4) top = bottom = 0;
  float width = float(v.outputWidth - left - right);
  float height = float(v.outputHeight - top - bottom);
  // The tighter side decides: 1000 x 1280 without insets gives scale 1 and offset 140, 0.
  v.scale = std::min(width / kReferenceWidth, height / kReferenceHeight);
  v.offset = {float(left) + std::floor((width - kReferenceWidth * v.scale) / 2),
              float(top) + std::floor((height - kReferenceHeight * v.scale) / 2)};
  return v;
}

PixelRect View::Snap(const Rect& reference) const {
  // Rounding NaN or infinity to an integer has no defined result, so such a rectangle becomes
  // empty.
  if (!std::isfinite(reference.x + reference.y + reference.w + reference.h)) return {};
  Vec2 a = ToOutput({reference.x, reference.y});
  Vec2 b = ToOutput({reference.x + reference.w, reference.y + reference.h});
  // Ordering the corners keeps negative sizes valid. At scale 1.5 and offset 0, spans 0-3 and 3-6
  // become 0-5 and 5-9, sharing edge 5.
  int x0 = int(std::lround(std::min(a.x, b.x))), x1 = int(std::lround(std::max(a.x, b.x)));
  int y0 = int(std::lround(std::min(a.y, b.y))), y1 = int(std::lround(std::max(a.y, b.y)));
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect View::GameArea() const {
  PixelRect r = Snap({0, 0, kReferenceWidth, kReferenceHeight});
  return Intersect(r, {0, 0, outputWidth, outputHeight});
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that don't overlap get a zero side, so Empty() holds.
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Vec2 WindowPointToReference(Vec2 point, int windowWidth, int windowHeight, const View& view) {
  float sx = windowWidth > 0 ? float(view.outputWidth) / float(windowWidth) : 1;
  float sy = windowHeight > 0 ? float(view.outputHeight) / float(windowHeight) : 1;
  return view.ToReference({point.x * sx, point.y * sy});
}

WindowSize DefaultWindowSize(int usableWidth, int usableHeight) {
  constexpr double kShare = 0.9;
  if (usableWidth <= 0 || usableHeight <= 0)
    return {int(kReferenceWidth / 2), int(kReferenceHeight / 2)};
  // Heights in steps of 16 points keep the 9:16 shape exact.
  int steps = int(std::floor(usableHeight * kShare / 16));
  // The smaller step count fits both sides: 1920 x 1080 allows 192 by width and 60 by height,
  // giving 540 x 960.
  steps = std::min(steps, int(std::floor(usableWidth * kShare / 9)));
  steps = std::max(steps, 1);
  return {steps * 9, steps * 16};
}

float StepSeconds(double elapsed, double plannedSleep) {
  constexpr double kMaxStall = 0.1;
  // Written negated so that NaN also yields 0.
  if (!(elapsed > 0)) return 0;
  // After a planned 1 s sleep, 1.02 s passes whole but 5 s is cut to 1.1.
  double limit = kMaxStall + std::max(plannedSleep, 0.0);
  return float(std::min(elapsed, limit));
}

}  // namespace engine
