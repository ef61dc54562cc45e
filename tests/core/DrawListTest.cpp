// Where two recorded frames differ: nothing, the old and new place of what moved, or everything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DrawList.h"
#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"

namespace {

using engine::Color;
using engine::Picture;
using engine::Quad;
using engine::Rect;

// Records the same small scene twice with one edit in between, hands both call lists and their
// clear colours to FrameDamage, and checks the returned rectangles from two sides. Covers shows
// that the stale pixels lie inside the damage, and Area caps how much is redrawn, so neither an
// empty answer nor a full-screen one passes for a small change. A second test feeds in forty
// scattered changes and expects them merged.
const Picture kTile{3, 64, 64, "tile"};
const Color kLinen = Color::Hex(0xF4EFE6);

// A frame of a backdrop, a tile, a caption and a clipped strip, with one thing changed by `edit`.
struct Scene {
  Quad tile{{100, 100}, {50, 50}, 0};
  std::string caption = "00 : 01";
  Rect strip{0, 1000, 720, 40};
  Rect clip{0, 1000, 360, 40};
  Color clear = kLinen;
  bool extra = false;

  std::vector<engine::DrawCall> Record(engine::NullRenderBackend& out) const {
    engine::DrawList list(out);
    list.BeginFrame(clear);
    list.FillRect({0, 0, 720, 1280}, Color::Hex(0xFFFDF8));
    list.DrawPicture(kTile, tile, Color{});
    list.DrawText(caption, engine::TextStyle{}, {300, 900, 120, 40}, 1);
    list.PushClip(clip);
    list.FillRect(strip, Color::Hex(0xD9822B));
    list.PopClip();
    if (extra) list.FillRect({600, 600, 20, 20}, Color{});
    return list.Recorded();
  }
};

// A single area must hold the whole of r; two areas that cover it only jointly do not count.
// Shared edges are enough, and an empty list gives false.
bool Covers(const std::vector<Rect>& areas, Rect r) {
  for (const Rect& a : areas) {
    if (a.x <= r.x && a.y <= r.y && a.x + a.w >= r.x + r.w && a.y + a.h >= r.y + r.h) return true;
  }
  return false;
}

// Overlapping areas count twice, as redrawing each of them in turn would.
float Area(const std::vector<Rect>& areas) {
  float total = 0;
  for (const Rect& a : areas) total += a.w * a.h;
  return total;
}

struct Case {
  const char* what;
  void (*edit)(Scene&);
  std::vector<Rect> mustCover;  // reference pixels that must be redrawn
  float mostArea;               // the redrawn area may not exceed this
};

TEST(DrawListTest, DamageCoversWhatChangedAndLittleElse) {
  // The tile limits leave 5 pixels of slack on each side: centre 100 and size 50 span 75 to 125,
  // and 60 * 60 is allowed. Turned by 45 degrees its half diagonal is about 35.4, so it reaches
  // from 64.6 to 135.4, hence a 70-pixel square within 80 * 80.
  const std::vector<Case> cases = {
      {"nothing changed", [](Scene&) {}, {}, 0},
      {"a tile moved",
       [](Scene& s) {
         s.tile.centre = {300, 100};
       },
       {{75, 75, 50, 50}, {275, 75, 50, 50}},
       2 * 60 * 60},
      {"a tile turned", [](Scene& s) { s.tile.rotationDeg = 45; }, {{65, 65, 70, 70}}, 80 * 80},
      {"a caption changed",
       [](Scene& s) { s.caption = "00 : 02"; },
       {{300, 900, 120, 40}},
       130 * 50},
      {"a clip widened", [](Scene& s) { s.clip.w = 720; }, {{0, 1000, 720, 40}}, 730 * 50},
      {"a call was added", [](Scene& s) { s.extra = true; }, {{600, 600, 20, 20}}, 30 * 30},
      {"the clear colour changed",
       [](Scene& s) { s.clear = Color{}; },
       {{0, 0, 720, 1280}},
       720 * 1280},
  };
  engine::NullRenderBackend out;
  Scene before;
  std::vector<engine::DrawCall> a = before.Record(out);
  for (const Case& c : cases) {
    Scene after;
    c.edit(after);
    std::vector<Rect> areas = engine::FrameDamage(a, before.clear, after.Record(out), after.clear);
    // Here no damage at all is allowed; the coverage loop below would pass without checking
    // anything.
    if (c.mustCover.empty()) {
      EXPECT_TRUE(areas.empty()) << c.what;
    }
    for (const Rect& r : c.mustCover) EXPECT_TRUE(Covers(areas, r)) << c.what;
    EXPECT_LE(Area(areas), c.mostArea) << c.what;
  }
}

TEST(DrawListTest, ManyScatteredChangesAreMergedIntoAFewAreas) {
  std::vector<engine::DrawCall> before, after;
  engine::NullRenderBackend out;
  for (int frame = 0; frame < 2; ++frame) {
    engine::DrawList list(out);
    list.BeginFrame(kLinen);
    for (int i = 0; i < 40; ++i) {
      // Eight columns 90 apart and five rows 250 apart; the second frame shifts each square 3
      // pixels down, so all forty differ.
      float x = float(i % 8) * 90, y = float(i / 8) * 250;
      list.FillRect({x, y + float(frame) * 3, 20, 20}, Color{});
    }
    (frame == 0 ? before : after) = list.Recorded();
  }
  std::vector<Rect> areas = engine::FrameDamage(before, kLinen, after, kLinen);
  EXPECT_LE(areas.size(), 6u);
  const Rect screen{0, 0, engine::kReferenceWidth, engine::kReferenceHeight};
  for (const engine::DrawCall& call : after) {
    EXPECT_TRUE(Covers(areas, call.bounds.Intersect(screen)));
  }
}

}  // namespace
