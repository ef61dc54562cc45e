// The fitting rule at its boundaries, on a text of four words whose width follows its size exactly
// (each word as wide as the size, one line as high): on one line the text is shrunk to 80 % of its
// size at most before it is wrapped; wrapped at the largest size that fits; shrunk on when it
// cannot wrap; never smaller than the smallest readable size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/sdl/text/Fitting.h"

namespace {

using engine::TextLayout;
using engine::text::FitBox;
using engine::text::FitText;
using engine::text::kMinPx;

constexpr int kWords = 4;

// Greedy lines of whole words at px, wrapped at wrapWidth (0: one line).
bool FourWords(int px, int wrapWidth, TextLayout& out) {
  int perLine = kWords;
  if (wrapWidth > 0) perLine = std::max(1, std::min(kWords, wrapWidth / px));
  out.px = px;
  out.lines.clear();
  for (int left = kWords; left > 0; left -= perLine) {
    out.lines.push_back(std::string(size_t(std::min(perLine, left)), 'w'));
  }
  out.width = std::min(perLine, kWords) * px;
  out.lineSkip = px;
  out.height = px * int(out.lines.size());
  return true;
}

TEST(FittingTest, OneLineShrinksToFourFifthsOfItsSizeThenTheTextWraps) {
  struct Case {
    const char* name;
    FitBox box;
    int px;
    size_t lines;
  };
  // Asked for at 100 px: one line is 400 px wide and 100 high, two lines 200 high.
  const Case cases[] = {
      {"fits as it is", {100, 400, 100, true}, 100, 1},
      {"fits at 95 %: shrinks", {100, 380, 250, true}, 95, 1},
      {"fits at 85 %: shrinks", {100, 340, 250, true}, 85, 1},
      {"fits at 80 % exactly: shrinks", {100, 320, 250, true}, 80, 1},
      {"fits only at 79 %: wraps at full size", {100, 316, 250, true}, 100, 2},
      {"fits only at 75 %: wraps at full size", {100, 300, 250, true}, 100, 2},
      {"wraps only at 90 %: two lines shrunk", {100, 300, 180, true}, 90, 2},
      {"fits only at 75 %, no wrapping: shrinks on", {100, 300, 250, false}, 75, 1},
      {"fits only at 75 %, too low for two lines: one line shrunk", {100, 300, 100, true}, 75, 1},
      {"no box width: shrinks to the height", {100, 0, 60, true}, 60, 1},
      {"nothing fits: the smallest size, overflowing", {100, 8, 8, true}, kMinPx, kWords},
      {"asked for below the smallest size: kept", {4, 2, 2, false}, 4, 1},
  };
  for (const Case& c : cases) {
    TextLayout out;
    ASSERT_TRUE(FitText(c.box, FourWords, out)) << c.name;
    EXPECT_EQ(out.px, c.px) << c.name;
    EXPECT_EQ(out.lines.size(), c.lines) << c.name;
  }
}

TEST(FittingTest, AFailedLayoutFailsTheFit) {
  for (int failAt : {100, 80, 50}) {
    TextLayout out;
    auto failing = [failAt](int px, int wrapWidth, TextLayout& l) {
      return px > failAt && FourWords(px, wrapWidth, l);
    };
    EXPECT_FALSE(FitText({100, 100, 100, true}, failing, out)) << failAt;
  }
}

}  // namespace
