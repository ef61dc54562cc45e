// Pointer routing: buttons before world colliders, finger entry only while pressed, scroll lists
// taking drags.
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "tests/core/Fixture.h"

using namespace engine;

namespace {

// Drives the engine with raw pointer and key events and reads the outcome from Probe counters and
// button callbacks. SetUp puts two collider tiles in the world and a 720 by 1280 canvas on the
// screen, so a press can be aimed at a tile through At while a canvas object covers the same spot.
// The checks come after a Step, once the events have reached their targets.
struct Probe : ComponentOf<Probe> {
  int downs = 0, enters = 0;
  void OnPointerDown() override { ++downs; }
  void OnPointerEnter() override { ++enters; }
};

struct InputTest : EngineFixture {
  Object* tileA = nullptr;
  Object* tileB = nullptr;
  Object* canvas = nullptr;
  void SetUp() override {
    Load("A", [&](Scene& s) {
      Object& board = s.CreateRoot("board");
      for (int i = 0; i < 2; ++i) {
        Object& t = board.CreateChild(i ? "B" : "A");
        t.transform.position = {i * 2.f, 0};
        t.transform.size = {1, 1};
        t.Add<BoxCollider>();
        t.Add<Probe>();
      }
      canvas = &s.CreateRoot("canvas", Space::Screen);
      canvas->Add<Canvas>();
      canvas->transform.position = {360, 640};
      canvas->transform.size = {720, 1280};
    });
    tileA = engine.FindObject("A");
    tileB = engine.FindObject("B");
  }
  Vec2 At(Object* o) { return engine.camera().WorldToScreen(o->WorldPosition()); }
  // A frame runs between press and release, so the two do not share one.
  void Tap(Vec2 p) {
    engine.PointerDown(p);
    Frames(1);
    engine.PointerUp(p);
    Frames(1);
  }
};

}  // namespace

TEST_F(InputTest, AFingerEntersTilesOnlyWhilePressedAndAgainOnReEntry) {
  engine.PointerMove(At(tileB));  // hovering with no press enters nothing
  Frames(1);
  EXPECT_EQ(tileB->Get<Probe>()->enters, 0);
  // All four events arrive before a single frame, yet each move counts: A is entered by the press
  // and again on the way back, which makes 2, while B is entered once and never pressed.
  engine.PointerDown(At(tileA));
  engine.PointerMove(At(tileB));
  engine.PointerMove(At(tileA));
  engine.PointerUp(At(tileA));
  Frames(1);
  EXPECT_EQ(tileA->Get<Probe>()->downs, 1);
  EXPECT_EQ(tileA->Get<Probe>()->enters, 2);
  EXPECT_EQ(tileB->Get<Probe>()->enters, 1);
  EXPECT_EQ(tileB->Get<Probe>()->downs, 0);
}

TEST_F(InputTest, AButtonOverATileTakesThePressAndADisabledColliderIsSkipped) {
  Object& b = canvas->CreateChild("button");
  // Positions under the canvas are relative to its centre at (360, 640), so this puts the button
  // right over tile A.
  b.transform.position = At(tileA) - Vec2{360, 640};
  b.transform.size = {200, 200};
  int clicks = 0;
  b.Add<Button>().AddListener([&] { ++clicks; });
  Tap(At(tileA));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(tileA->Get<Probe>()->downs, 0);
  b.Get<Button>()->interactable = false;
  Tap(At(tileA));
  EXPECT_EQ(clicks, 1) << "a dimmed button still covers the tile but does nothing";
  EXPECT_EQ(tileA->Get<Probe>()->downs, 0);
  // A dimmed button may say why it cannot act; its actions still do not run, and lit again it
  // clicks as before without the refusal.
  int refusals = 0;
  b.Get<Button>()->whenDimmed = [&] { ++refusals; };
  Tap(At(tileA));
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(clicks, 1);
  b.Get<Button>()->interactable = true;
  Tap(At(tileA));
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(clicks, 2);
  // With the button hidden nothing covers the tile, so only the disabled collider can keep the
  // press from it.
  b.SetActive(false);
  tileA->Get<BoxCollider>()->enabled = false;
  Tap(At(tileA));
  EXPECT_EQ(tileA->Get<Probe>()->downs, 0);
  EXPECT_EQ(engine.PointQuery(tileA->WorldPosition()), nullptr);
  EXPECT_EQ(engine.PointQuery(tileB->WorldPosition()), tileB);
}

TEST_F(InputTest, AScrollListTakesADragAndCancelsTheButtonUnderTheFinger) {
  Object& list = canvas->CreateChild("list");
  list.transform.size = {600, 400};
  list.Add<ScrollList>();
  Object& content = list.CreateChild("content");
  content.transform.size = {600, 1200};
  Object& item = content.CreateChild("item");
  item.transform.size = {600, 1200};
  int clicks = 0;
  item.Add<Button>().AddListener([&] { ++clicks; });
  Frames(1);
  Vec2 p{360, 640};
  // A plain tap clicks first, which shows that the click missing after the drag is due to the
  // drag.
  Tap(p);
  EXPECT_EQ(clicks, 1);
  engine.PointerDown(p);
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    // Ten steps of 20 pixels make a drag of 200; the check below asks for more than 150, so a
    // little of the travel may go uncounted.
    engine.PointerMove(p - Vec2{0, 20.f * i});
    Frames(1);
  }
  engine.PointerUp(p - Vec2{0, 200});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_GT(list.Get<ScrollList>()->offset(), 150);
  // Five seconds of frames let any motion left by the drag die down before the end position and
  // the idle state are checked.
  Frames(300);
  EXPECT_LE(list.Get<ScrollList>()->offset(), list.Get<ScrollList>()->MaxOffset());
  EXPECT_LT(engine.IdleSeconds(), 0) << "a list at rest keeps nothing awake";
}

TEST_F(InputTest, TheBackKeyIsSeenForOneFrame) {
  engine.BackKey();
  Frames(1);
  EXPECT_TRUE(engine.input().backPressed);
  Frames(1);
  EXPECT_FALSE(engine.input().backPressed);
}
