// How a text takes its box: shrunk on one line down to kShrinkFloor of its size, then wrapped at
// the largest size that fits, then (never clipping) shrunk further. The rule sees the text only
// through its layouts, so tests pin it without a font.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Text broken into lines at a size, in output pixels.
struct TextLayout {
  int px = 0;
  std::vector<std::string> lines;
  int width = 0;
  int height = 0;
  int lineSkip = 0;
};

namespace text {

// A text on one line is shrunk down to this share of its size before it is wrapped.
inline constexpr double kShrinkFloor = 0.8;
// Below this a text cannot be read anyway.
inline constexpr int kMinPx = 6;
// Beyond this a glyph is larger than the screen.
inline constexpr int kMaxPx = 400;

// The box a text is fitted to, in output pixels. A side of 0 or less does not constrain.
struct FitBox {
  int px = 0;  // the size asked for
  int boxWidth = 0;
  int boxHeight = 0;
  bool wrap = true;
};

// Lays the text out at px, wrapped at wrapWidth (0: only at line feeds); false without a font.
using LayoutAt = std::function<bool(int px, int wrapWidth, TextLayout& out)>;

// The fitted layout in `out`. Nothing fitting even at kMinPx leaves the layout at kMinPx (or at
// the size asked for, when smaller): overflowing beats vanishing. False when a layout failed.
bool FitText(const FitBox& box, const LayoutAt& layoutAt, TextLayout& out);

}  // namespace text
}  // namespace engine
