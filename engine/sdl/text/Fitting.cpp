// The fitting rule: shrink, then wrap, then shrink further, with as few layouts as it can.
#include "engine/sdl/text/Fitting.h"

#include <algorithm>
#include <cmath>

namespace engine::text {
namespace {

bool Fits(const FitBox& b, const TextLayout& l) {
  return (b.boxWidth <= 0 || l.width <= b.boxWidth) &&
         (b.boxHeight <= 0 || l.height <= b.boxHeight);
}

// A size to try next: the measured overshoot says how much smaller. Wrapped text grows with the
// square of its size (longer lines and more of them).
int Estimate(const FitBox& b, const TextLayout& l, bool wrapped) {
  double ratio = 1;
  if (b.boxWidth > 0 && l.width > b.boxWidth) ratio = std::min(ratio, double(b.boxWidth) / l.width);
  if (b.boxHeight > 0 && l.height > b.boxHeight) {
    double h = double(b.boxHeight) / l.height;
    ratio = std::min(ratio, wrapped ? std::sqrt(h) : h);
  }
  return int(std::floor(l.px * ratio));
}

// The largest size from `from` down to `to` that fits, found by halving the range: a layout costs
// as much as the text is long, so trying the sizes one by one would cost sizes x length. When none
// fits, out holds the layout at `to`. `above`, when given, is the layout one size over `from`,
// known not to fit: its overshoot points at the first size to try, and `from` is not laid out
// first on its own.
bool ShrinkToFit(const FitBox& b, const LayoutAt& layoutAt, int from, int to, int wrapWidth,
                 TextLayout& out, const TextLayout* above = nullptr) {
  if (from < to) return false;
  int guess = 0, high = from;  // the answer, if any, lies in [to, high]
  if (above) {
    guess = std::clamp(Estimate(b, *above, wrapWidth > 0), to, from);
  } else {
    if (!layoutAt(from, wrapWidth, out)) return false;
    if (Fits(b, out)) return true;
    // The overshoot at `from` usually points close to the answer: look there first.
    high = from - 1;
    guess = std::clamp(Estimate(b, out, wrapWidth > 0), to, high);
  }
  int low = to;
  bool found = false;
  TextLayout trial;
  while (low <= high) {
    int px = guess >= low && guess <= high ? guess : low + (high - low + 1) / 2;
    guess = -1;
    if (!layoutAt(px, wrapWidth, trial)) return false;
    if (Fits(b, trial)) {
      out = trial;
      found = true;
      low = px + 1;
    } else {
      if (!found) out = trial;
      high = px - 1;
    }
  }
  return found;
}

}  // namespace

bool FitText(const FitBox& b, const LayoutAt& layoutAt, TextLayout& out) {
  const int base = std::clamp(b.px, 1, kMaxPx);
  if (!layoutAt(base, 0, out)) return false;
  if (Fits(b, out)) return true;
  // First on one line, down to the floor: unless the line is far too long for that, as a
  // paragraph is (a line's width follows its size; a tenth to spare for hinting), which would only
  // open the face at a size it is not drawn at.
  const int floorPx = std::max(1, int(std::ceil(base * kShrinkFloor)));
  const TextLayout atBase = out;
  const bool wraps = b.wrap && b.boxWidth > 0;
  const bool lineTooLong = wraps && double(atBase.width) * floorPx > 1.1 * b.boxWidth * base;
  if (!lineTooLong && ShrinkToFit(b, layoutAt, base - 1, floorPx, 0, out, &atBase)) return true;
  // Then the larger of: one line shrunk further, or wrapped lines (shrunk as far as they must).
  // Wrapped lines are that one line wherever it fits (no paragraph is wider than the box), so the
  // largest wrapped size that fits is the answer, and one line need not be tried on its own. In
  // a box too low for two lines, that is the one line.
  if (wraps) {
    if (ShrinkToFit(b, layoutAt, base, kMinPx, b.boxWidth, out)) return true;
  } else {
    TextLayout single;
    if (ShrinkToFit(b, layoutAt, floorPx - 1, kMinPx, 0, single)) {
      out = std::move(single);
      return true;
    }
  }
  // Nothing fits even at the smallest readable size: overflowing beats vanishing.
  return layoutAt(std::min(base, kMinPx), wraps ? b.boxWidth : 0, out);
}

}  // namespace engine::text
