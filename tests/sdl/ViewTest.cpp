// The arithmetic of the window: letterbox, pointer mapping on high-DPI and letterboxed windows,
// pixel snapping, the default window size and the frame step.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/sdl/View.h"

namespace {

using engine::PixelRect;
using engine::Vec2;
using engine::View;
using engine::WindowSize;

// Feeds tables of sizes and times to the window arithmetic and compares the results with numbers
// worked out by hand. View::Fit turns an output size in pixels into a scale and an offset; the
// pointer mapping and Snap then work from that view. Pointer positions arrive in window points, so
// the mapping needs the window size as well. The default window size and the frame step stand
// alone and take no view.
TEST(View, LetterboxesTheReferenceScreenInAnyOutput) {
  struct Case {
    int w, h;
    float scale;
    Vec2 offset;
    PixelRect area;
  };
  // The smaller of the two ratios wins: for 1000x800, 800/1280 = 0.625 beats 1000/720, so the game
  // is 450 wide and (1000 - 450) / 2 = 275 is left on each side.
  for (const Case& c : {
           Case{720, 1280, 1, {0, 0}, {0, 0, 720, 1280}},
           Case{1440, 2560, 2, {0, 0}, {0, 0, 1440, 2560}},
           Case{1000, 800, 0.625f, {275, 0}, {275, 0, 450, 800}},  // wide: bars left and right
           Case{720, 2000, 1, {0, 360}, {0, 360, 720, 1280}},  // tall phone: bars above and below
       }) {
    View v = View::Fit(c.w, c.h);
    EXPECT_FLOAT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_EQ(v.offset, c.offset) << c.w << "x" << c.h;
    EXPECT_EQ(v.GameArea(), c.area) << c.w << "x" << c.h;
  }
}

// A phone's notch and home bar: the frame fits inside what the insets leave, centred there; insets
// that would leave almost nothing are not taken.
TEST(View, KeepsTheFrameInsideTheSafeArea) {
  struct Case {
    int w, h;
    engine::Insets insets;
    PixelRect area;
  };
  for (const Case& c : {
           Case{1170, 2532, {}, {0, 226, 1170, 2080}},
           // Upright with a notch and a home bar: between them (smaller where the page is short).
           Case{1170, 2532, {141, 0, 102, 0}, {0, 245, 1170, 2080}},
           Case{1170, 2200, {141, 0, 102, 0}, {34, 141, 1101, 1957}},
           // Turned: the notch at the left.
           Case{2532, 1170, {0, 0, 63, 141}, {1025, 0, 623, 1107}},
           Case{800, 800, {700, 0, 0, 0}, {175, 0, 450, 800}},  // nonsense: ignored
       }) {
    View v = View::Fit(c.w, c.h, c.insets);
    EXPECT_EQ(v.GameArea(), c.area)
        << c.w << "x" << c.h << " insets " << c.insets.top << " " << c.insets.right << " "
        << c.insets.bottom << " " << c.insets.left;
  }
}

TEST(View, MapsWindowPointsToReferencePixels) {
  struct Case {
    const char* name;
    int windowW, windowH, outputW, outputH;
    Vec2 point, reference;
  };
  for (const Case& c : {
           Case{"plain", 720, 1280, 720, 1280, {100, 200}, {100, 200}},
           // High-DPI: the window has half as many points as the output has pixels.
           Case{"high-dpi", 450, 800, 900, 1600, {225, 400}, {360, 640}},
           Case{"high-dpi corner", 450, 800, 900, 1600, {450, 800}, {720, 1280}},
           Case{"bars: left edge", 1000, 800, 1000, 800, {275, 0}, {0, 0}},
           Case{"bars: right edge", 1000, 800, 1000, 800, {725, 800}, {720, 1280}},
           Case{"bars: in the bar", 1000, 800, 1000, 800, {0, 400}, {-440, 640}},
           Case{"bars and high-dpi", 500, 400, 1000, 800, {250, 200}, {360, 640}},
       }) {
    View v = View::Fit(c.outputW, c.outputH);
    // Points become pixels first, then lose the offset and the scale. In "bars and high-dpi", 250
    // points are 500 pixels, and (500 - 275) / 0.625 = 360. A point in a bar is not clamped: (0 -
    // 275) / 0.625 = -440.
    Vec2 got = engine::WindowPointToReference(c.point, c.windowW, c.windowH, v);
    EXPECT_NEAR(got.x, c.reference.x, 0.01) << c.name;
    EXPECT_NEAR(got.y, c.reference.y, 0.01) << c.name;
  }
}

TEST(View, NeighbouringRectanglesShareTheirEdgeOnScreen) {
  View v = View::Fit(513, 912);  // 0.7125: edges fall between pixels
  for (float x = 0; x < 700; x += 51.3f) {
    PixelRect a = v.Snap({x, 10, 51.3f, 51.3f});
    PixelRect b = v.Snap({x + 51.3f, 10, 51.3f, 51.3f});
    // Holds if the edges are rounded, not the width: 51.3 is 36.55 pixels, so a rounded start of
    // 37 plus a rounded width of 37 would end at 74, while the next rectangle starts at 73.10,
    // rounded to 73.
    EXPECT_EQ(a.x + a.w, b.x) << x;
  }
}

TEST(View, DefaultWindowIsPortraitAndFitsTheDisplay) {
  struct Case {
    int usableW, usableH;
  };
  for (const Case& c :
       {Case{1920, 1050}, Case{1280, 1024}, Case{1024, 768}, Case{400, 2000}, Case{3840, 2100}}) {
    WindowSize s = engine::DefaultWindowSize(c.usableW, c.usableH);
    // Exact 9:16 in whole numbers forces steps of 9 by 16: a usable height of 1050 allows 945,
    // which gives 531x944.
    EXPECT_EQ(s.width * 16, s.height * 9) << c.usableW << "x" << c.usableH;
    EXPECT_LE(s.height, 0.9 * c.usableH);
    EXPECT_LE(s.width, 0.9 * c.usableW);
    // As large as the rule allows: the tighter side is within one step of 90 %.
    bool heightBound = s.height > 0.9 * c.usableH - 16;
    bool widthBound = s.width > 0.9 * c.usableW - 9;
    EXPECT_TRUE(heightBound || widthBound) << c.usableW << "x" << c.usableH;
  }
  // A display of unknown size must still give a usable portrait window, not an empty one.
  WindowSize unknown = engine::DefaultWindowSize(0, 0);
  EXPECT_GT(unknown.width, 0);
  EXPECT_GT(unknown.height, unknown.width);
}

TEST(View, StepClampsStallsButNotTheLoopsOwnSleep) {
  struct Case {
    const char* name;
    double elapsed, planned;
    float step;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Case& c : {
           Case{"a frame", 0.016, 0, 0.016f},
           Case{"a stall", 5, 0, 0.1f},
           Case{"slept for a timed wake", 1.004, 1, 1.004f},
           Case{"slept, then stalled", 3, 1, 1.1f},
           Case{"woken early by a tap", 0.2, 1, 0.2f},
           Case{"clock went back", -0.5, 0, 0},
           Case{"no clock", nan, 0, 0},
       }) {
    // The ceiling is the planned sleep plus 0.1 s, so 3 s after a planned 1 s gives 1.1. NaN needs
    // its own row because it compares false with everything and can slip through a plain clamp.
    EXPECT_FLOAT_EQ(engine::StepSeconds(c.elapsed, c.planned), c.step) << c.name;
  }
}

}  // namespace
