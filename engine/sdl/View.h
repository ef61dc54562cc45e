// How the 720 x 1280 reference screen sits in a window: scale, letterbox offset, pointer mapping,
// the default window size and the frame step. Plain arithmetic, no SDL, so tests can call it.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  bool operator==(const PixelRect&) const = default;
};

// Output pixels at the edges the game's frame keeps clear of (a phone's notch and home bar).
struct Insets {
  int top = 0;
  int right = 0;
  int bottom = 0;
  int left = 0;
  bool operator==(const Insets&) const = default;
};

// Reference pixels to output pixels: uniform scale, centred, the rest left as linen bars.
struct View {
  float scale = 1;
  Vec2 offset;  // whole output pixels, so that the game area starts on a pixel edge
  int outputWidth = 0;
  int outputHeight = 0;

  static View Fit(int outputWidth, int outputHeight, const Insets& insets = {});
  Vec2 ToOutput(Vec2 reference) const {
    return {offset.x + reference.x * scale, offset.y + reference.y * scale};
  }
  Vec2 ToReference(Vec2 output) const {
    return {(output.x - offset.x) / scale, (output.y - offset.y) / scale};
  }
  // Edges rounded separately so that rectangles sharing an edge in reference pixels share it on
  // screen too (no seams between tiles, no overlaps).
  PixelRect Snap(const Rect& reference) const;
  PixelRect GameArea() const;
};

PixelRect Intersect(const PixelRect& a, const PixelRect& b);

// A mouse position in window points to reference pixels. On high-DPI screens the output has more
// pixels than the window has points.
Vec2 WindowPointToReference(Vec2 point, int windowWidth, int windowHeight, const View& view);

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// A portrait window that fills about 90 % of the usable display height (or width, when the
// display is narrow), keeping the 9:16 shape.
WindowSize DefaultWindowSize(int usableWidth, int usableHeight);

// The game seconds to step after `elapsed` real seconds. A stall (a dragged window, a debugger)
// is clamped to 0.1 s so that nothing jumps; but a sleep the loop chose itself, waiting for the
// next timed wake, counts in full, or a 1 s wait would take ten wakes to come due.
float StepSeconds(double elapsed, double plannedSleep);

}  // namespace engine
