// The radial menu on a test canvas: the fan's goals for two to five buttons, the hand-outs, the
// glide and fade, closing, and children that follow the first controller.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/layout/ClassWide.h"
#include "src/screens/RadialMenuController.h"
#include "src/screens/rules/RadialFan.h"

using engine::Vec2;

namespace {

// A fixed step keeps the expected values exact. At the speed of 2 used below, a frame covers 2/60
// of the remaining way, about 3.3 percent.
constexpr float kFrame = 1.f / 60.f;

// Both members point at objects the scene owns, so they must not be followed once the object is
// destroyed or the engine is reset.
struct Menu {
  RadialMenuController* controller = nullptr;
  std::vector<engine::Object*> children;
};

// The backends are declared before the engine that is built on them, so they outlive it.
struct RadialMenuTest : ::testing::Test {
  engine::NullRenderBackend render;
  engine::NullAudioBackend audio;
  std::unique_ptr<engine::Engine> engine;
  std::vector<Menu> menus;

  void SetUp() override {
    engine::Log::SetQuiet(true);
    // The tests count and search recent log lines, so lines left by an earlier test would spoil
    // the results.
    engine::Log::ClearRecent();
    layout::ResetClassWideValues();
    engine = std::make_unique<engine::Engine>(QUILTRA_RESOURCES, render, audio, 7);
  }
  void TearDown() override {
    // The engine goes first, so the class-wide values are reset after anything its teardown does.
    engine.reset();
    layout::ResetClassWideValues();
  }

  // Menus of the given sizes on one canvas; the first stands at the screen centre (world 0, 0).
  void Build(std::vector<int> sizes) {
    // The builder fills `menus` while the scene loads, so a test may index `menus` only after
    // Build. The sizes are captured by value because the builder is kept beyond this statement.
    engine->RegisterScene("Test", 0, [this, sizes](engine::Scene& s) {
      engine::Object& canvas = s.CreateRoot("Canvas", engine::Space::Screen);
      canvas.transform.position = {360, 640};
      canvas.transform.size = {720, 1280};
      for (size_t m = 0; m < sizes.size(); ++m) {
        Menu menu;
        for (int i = 0; i < sizes[m]; ++i) {
          // The buttons are siblings of the menu button, not its children. The name joins menu and
          // index, so "Child01" is button 1 of menu 0.
          engine::Object& child =
              canvas.CreateChild("Child" + std::to_string(m) + std::to_string(i));
          child.transform.size = {96, 96};
          child.Add<engine::Image>();
          child.CreateChild("Icon").Add<engine::Image>();
          child.Add<engine::Button>();
          child.Add<ButtonAnim>();
          menu.children.push_back(&child);
        }
        engine::Object& button = canvas.CreateChild("Menu" + std::to_string(m));
        button.transform.position = {float(m) * 144, 0};
        button.transform.size = {112, 112};
        button.Add<engine::Button>();
        menu.controller = &button.Add<RadialMenuController>();
        // The order here is the order in the fan: the first child goes due right and the last
        // takes the highest angle.
        for (engine::Object* child : menu.children) {
          menu.controller->childButtons.push_back(child->Get<engine::Button>());
        }
        menus.push_back(menu);
      }
    });
    engine->LoadSceneNow("Test");
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(kFrame);
  }
  // Clicks the button directly and steps no frame, so a test can look at the state between the tap
  // and the next frame.
  void Tap(int menu = 0) {
    menus[size_t(menu)].controller->object().Get<engine::Button>()->Click();
  }
  static Vec2 World(const engine::Object* o) { return RadialMenuController::WorldOf(*o); }
  // The colour holds whole steps of 1/255, so comparisons of a fade need a tolerance of about that
  // size.
  static float Alpha(const engine::Object* o) { return o->Get<engine::Image>()->color.a / 255.f; }
  static int LinesStartingWith(const std::string& prefix) {
    int n = 0;
    // Searching backwards from position 0 can match only at the very start, and each match adds
    // one.
    for (const auto& line : engine::Log::Recent()) n += line.text.rfind(prefix, 0) == 0;
    return n;
  }
};

}  // namespace

TEST_F(RadialMenuTest, TheFanRunsFromDueRightToDueUpInWholeDegreeSteps) {
  struct Case {
    int buttons;
    std::vector<int> degrees;
  };
  // The step is 90 / (buttons - 1) cut to whole degrees. Five buttons give 22.5, cut to 22, so the
  // last one stops at 88 and not at 90.
  const Case cases[] = {{2, {0, 90}},
                        {3, {0, 45, 90}},
                        {4, {0, 30, 60, 90}},
                        {5, {0, 22, 44, 66, 88}},
                        // One button would divide by zero: it goes due right.
                        {1, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.buttons) + " buttons");
    std::vector<rules::FanPoint> goals = rules::FanGoals({1, 2}, c.buttons, 5, true);
    // Must stop the test on a mismatch, since the loop below indexes both lists with one counter.
    ASSERT_EQ(goals.size(), c.degrees.size());
    for (size_t i = 0; i < goals.size(); ++i) {
      double theta = c.degrees[i] * 0.017453292;
      EXPECT_NEAR(goals[i].x, 1 + 5 * std::cos(theta), 1e-5) << "button " << i;
      EXPECT_NEAR(goals[i].y, 2 + 5 * std::sin(theta), 1e-5) << "button " << i;
    }
    for (const rules::FanPoint& g : rules::FanGoals({1, 2}, c.buttons, 5, false)) {
      EXPECT_EQ(g, (rules::FanPoint{1, 2})) << "closed: every goal is the centre";
    }
  }
}

TEST_F(RadialMenuTest, HandOutsFollowTheFloatRatioOfDistanceToSpeed) {
  EXPECT_EQ(rules::HandOuts(5, 2), 3);  // loops 0, 1, 2 <= 2.5
  EXPECT_EQ(rules::HandOuts(4, 2), 3);  // 2 <= 2.0 still counts
  EXPECT_EQ(rules::HandOuts(3, 2), 2);
  EXPECT_EQ(rules::HandOuts(0, 2), 1);
  // A speed of zero or less gives no hand-outs at all, unlike a distance of zero, which still
  // gives one.
  EXPECT_EQ(rules::HandOuts(5, 0), 0);
  EXPECT_EQ(rules::HandOuts(5, -1), 0);
  // The speed is so small that 5 divided by it overflows a float to infinity. The count must then
  // be 0, not an endless sequence.
  EXPECT_EQ(rules::HandOuts(5, 1e-45f), 0);
}

TEST_F(RadialMenuTest, AtStartTheChildrenWaitHiddenAndClearOnTheMenuButton) {
  Build({4});
  for (engine::Object* child : menus[0].children) {
    EXPECT_FALSE(child->activeSelf());
    EXPECT_NEAR(World(child).x, 0, 1e-4);
    EXPECT_NEAR(World(child).y, 0, 1e-4);
    EXPECT_EQ(child->Get<engine::Image>()->color, (engine::Color{255, 255, 255, 0}));
  }
  EXPECT_EQ(menus[0].controller->buttonGoalPos.size(), 4u);
}

TEST_F(RadialMenuTest, OpeningShowsTheButtonsAtOnceAndHandsOutTheGoalsThreeTimes) {
  Build({4});
  Tap();
  EXPECT_TRUE(menus[0].controller->open);
  EXPECT_TRUE(engine::Log::Contains("childButtons.Count :4"));
  for (engine::Object* child : menus[0].children) EXPECT_TRUE(child->activeSelf());
  // The last of four buttons has the 90 degree place, so its goal is 5 units straight up.
  ButtonAnim* last = menus[0].children[3]->Get<ButtonAnim>();
  EXPECT_EQ(last->buttonGoalPos, (Vec2{0, 0})) << "nothing handed out before the first wait";
  Frames(1);
  EXPECT_NEAR(last->buttonGoalPos.x, 0, 1e-4);
  EXPECT_NEAR(last->buttonGoalPos.y, 5, 1e-4);
  // Ten more frames outlast the sequence, so a fourth hand-out would show in the log. Distance 5
  // at speed 2 gives 2.5, hence loops 0, 1 and 2.
  Frames(10);
  EXPECT_EQ(LinesStartingWith("loops : "), 3);
  EXPECT_TRUE(engine::Log::Contains("loops : 2"));
  EXPECT_FALSE(engine::Log::Contains("loops : 3"));
}

TEST_F(RadialMenuTest, EachFrameCoversSpeedTimesDtOfTheWayAndOfTheFade) {
  Build({2});
  engine::Object* right = menus[0].children[0];
  Tap();
  Frames(1);  // the goal arrives after this frame's glide
  float before = World(right).x;
  float alphaBefore = Alpha(right);
  Frames(1);
  float k = 2 * kFrame;
  EXPECT_NEAR(World(right).x, before + (5 - before) * k, 1e-4);
  // Both alphas were rounded to a byte, so the tolerance is one and a half byte steps.
  EXPECT_NEAR(Alpha(right), alphaBefore + (1 - alphaBefore) * k, 1.5f / 255);
  EXPECT_NEAR(right->Find("Icon")->Get<engine::Image>()->color.a / 255.f, Alpha(right), 1e-6)
      << "the icon fades with its face";
  // Each frame leaves 29/30 of the way. After 240 frames about 0.0003 of it remains, or 0.0015 of
  // 5 units, well inside the tolerance.
  Frames(240);
  EXPECT_NEAR(World(right).x, 5, 0.01);
  EXPECT_NEAR(World(right).y, 0, 0.01);
  EXPECT_GT(Alpha(right), 0.98f);
  Vec2 up = World(menus[0].children[1]);
  EXPECT_NEAR(up.x, 0, 0.01);
  EXPECT_NEAR(up.y, 5, 0.01);
}

TEST_F(RadialMenuTest, ClosingHidesTheButtonsAtTheEndOfItsSequenceWellShortOfTheCentre) {
  Build({3});
  Tap();
  Frames(240);
  // Drops the lines logged while opening, so the count below covers the closing sequence alone.
  engine::Log::ClearRecent();
  Tap();
  EXPECT_FALSE(menus[0].controller->open);
  for (engine::Object* child : menus[0].children) EXPECT_TRUE(child->activeSelf());
  Frames(2);
  for (engine::Object* child : menus[0].children) {
    EXPECT_TRUE(child->activeSelf()) << "still inside the sequence";
  }
  Frames(1);
  EXPECT_EQ(LinesStartingWith("loops : "), 3);
  for (engine::Object* child : menus[0].children) {
    EXPECT_FALSE(child->activeSelf());
    Vec2 at = World(child);
    // Even three full glides leave 5 * (29/30)^3, about 4.52, so a distance above 4 shows that the
    // buttons vanish near their open places.
    EXPECT_GT(std::hypot(at.x, at.y), 4.0f) << "hidden before the glide back shows";
  }
  // Opened again, a button starts from where it was hidden.
  Vec2 hiddenAt = World(menus[0].children[0]);
  Tap();
  // No frame has run since the tap, so the position must be exactly equal, without a tolerance.
  EXPECT_EQ(World(menus[0].children[0]), hiddenAt);
}

TEST_F(RadialMenuTest, EveryButtonFollowsTheFirstControllersOpenFlag) {
  Build({2, 2});
  EXPECT_EQ(RadialMenuController::instance.get(), menus[0].controller);
  engine::Object* second = menus[1].children[0];
  Tap(1);
  Frames(30);
  // Tapping the second menu activates its own buttons, but their fade follows the first
  // controller's flag, so they are active and still invisible.
  EXPECT_TRUE(second->activeSelf());
  EXPECT_LT(Alpha(second), 0.01f) << "the first menu is closed, so the second's buttons stay clear";
  Tap(0);
  Frames(30);
  // Thirty frames at 1/30 of the rest each bring the alpha to about 0.63.
  EXPECT_GT(Alpha(second), 0.5f);
  // With the first controller gone, the next one created takes its place.
  menus[0].controller->object().Destroy();
  // The destroyed controller gets a frame to go before the shared handle is read, which must then
  // be empty.
  Frames(1);
  EXPECT_FALSE(RadialMenuController::instance);
}
