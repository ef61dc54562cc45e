// Keyboard play: the focus ring's stops (what a tap could press now), Tab and arrow moves among
// them, a board's cursor over its cells, and Enter pressing as a tap would.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyFocus.h"
#include "tests/core/Fixture.h"

using namespace engine;

namespace {

// Plays the keyboard against a small scene and checks where the focus lands and what gets pressed.
// Keys go through the engine like real input, and frames are stepped before each look, because
// focus and taps are settled during a frame. Results are read from three places: the focused
// object's name, the list of clicked buttons and the press count on each cell.
struct Probe : ComponentOf<Probe> {
  int downs = 0;
  void OnPointerDown() override { ++downs; }
};

// Four buttons in a square (reference pixels), a 3 x 3 board with a hole in its middle, a panel
// with one button that can open over both, and the ring.
struct KeyFocusTest : EngineFixture {
  std::vector<std::string> clicked;
  Object* board = nullptr;
  Object* panel = nullptr;
  Object* ring = nullptr;
  KeyGrid* grid = nullptr;
  void SetUp() override {
    Load("K", [&](Scene& s) {
      Object& b = s.CreateRoot("Board");
      b.transform.position = {0, 3};
      grid = &b.Add<KeyGrid>();
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
          Object& t = b.CreateChild("Cell[" + std::to_string(c) + "," + std::to_string(r) + "]");
          // Names give column then row, with row 0 on top: Cell[0,0] sits at (-1, 1) and Cell[2,2]
          // at (1, -1).
          t.transform.position = {float(c - 1), float(1 - r)};
          t.transform.size = {1, 1};
          t.Add<BoxCollider>();
          t.Add<Probe>();
          // The middle cell exists but is inactive, so the cursor has to pass over it.
          if (r == 1 && c == 1) t.SetActive(false);
        }
      }
      board = &b;
      Object& canvas = s.CreateRoot("Canvas", Space::Screen);
      canvas.Add<Canvas>();
      canvas.transform.position = {360, 640};
      canvas.transform.size = {720, 1280};
      // On the screen y grows downwards, unlike on the board, so the buttons at 200 are the upper
      // pair.
      const Vec2 at[] = {{-150, 200}, {150, 200}, {-150, 400}, {150, 400}};
      const char* names[] = {"TL", "TR", "BL", "BR"};
      for (int i = 0; i < 4; ++i) AddButton(canvas, names[i], at[i]);
      Object& p = canvas.CreateChild("Panel");
      p.transform.size = {720, 1280};
      // As large as the canvas and catching taps, the panel covers each button beneath it once it
      // is active.
      p.Add<Image>().raycastTarget = true;
      AddButton(p, "PanelButton", {0, 0});
      p.SetActive(false);
      panel = &p;
      Object& top = s.CreateRoot("RingCanvas", Space::Screen);
      top.Add<Canvas>().sortOrder = 99;
      top.transform.position = {360, 640};
      top.transform.size = {720, 1280};
      Object& r = top.CreateChild("Ring");
      r.SetActive(false);
      top.Add<KeyFocus>().ring = &r;
      ring = &r;
    });
  }
  void AddButton(Object& parent, const std::string& name, Vec2 at) {
    Object& o = parent.CreateChild(name);
    o.transform.position = at;
    o.transform.size = {200, 100};
    // The name is captured by copy, since the parameter is gone by the time the button is clicked.
    o.Add<Button>().AddListener([this, name] { clicked.push_back(name); });
  }
  void Key(InputKey key) {
    engine.KeyDown(key);
    Frames(2);  // the key, then the tap it may stand for
  }
  std::string Focused() {
    // No focus gives an empty name, so a comparison fails with a message where a null pointer
    // would crash.
    const Object* o = engine.FindComponent<KeyFocus>()->Focused();
    return o ? o->name : "";
  }
  int Downs(const std::string& cell) {
    return engine.FindObject("Board/" + cell)->Get<Probe>()->downs;
  }
};

}  // namespace

TEST_F(KeyFocusTest, TheFirstKeyOnlyShowsTheRingAndAFingerHidesIt) {
  Frames(1);
  EXPECT_FALSE(ring->activeSelf());
  // With the board away, the first stop is a button whose size and place are known.
  board->SetActive(false);
  Key(InputKey::Enter);
  EXPECT_TRUE(ring->activeSelf());
  EXPECT_EQ(Focused(), "TL");
  EXPECT_TRUE(clicked.empty()) << "the first key pressed something";
  // The ring frames what it focuses, a margin out.
  EXPECT_EQ(ring->transform.size, (Vec2{216, 116}));
  // The ring's 216 x 116 is the button's 200 x 100 with 8 added on each side, so the two centres
  // must coincide.
  EXPECT_EQ(engine.ScreenRectOf(*ring).Centre(),
            engine.ScreenRectOf(*engine.FindObject("TL")).Centre());
  // This corner lies clear of the buttons: it is the touch itself that hides the ring, not a press
  // on something.
  engine.PointerDown({5, 5});
  engine.PointerUp({5, 5});
  Frames(1);
  EXPECT_FALSE(ring->activeSelf());
  Key(InputKey::Right);
  EXPECT_EQ(Focused(), "TL")
      << "after a click, the first key moved the focus instead of showing it";
}

// The board's eight active cells count as one stop, so a single Tab leaves it from whichever cell
// the cursor is on.
TEST_F(KeyFocusTest, TabWalksTheBoardThenTheButtonsInReadingOrderAndWraps) {
  Key(InputKey::Tab);
  EXPECT_EQ(Focused().substr(0, 4), "Cell") << "a board is the screen's first stop";
  const char* order[] = {"TL", "TR", "BL", "BR"};
  for (const char* name : order) {
    Key(InputKey::Tab);
    EXPECT_EQ(Focused(), name);
  }
  Key(InputKey::Tab);
  EXPECT_EQ(Focused().substr(0, 4), "Cell");
  Key(InputKey::BackTab);
  EXPECT_EQ(Focused(), "BR");
  Key(InputKey::BackTab);
  EXPECT_EQ(Focused(), "BL");
}

TEST_F(KeyFocusTest, ArrowsAmongButtonsGoToTheNearestStraightAheadAndStopAtTheLast) {
  board->SetActive(false);
  Key(InputKey::Down);  // shows the ring on TL
  struct Move {
    InputKey key;
    const char* to;
  };
  // The repeated keys are the point: a second Right stays on TR, where Tab would have gone on to
  // the next stop.
  const Move moves[] = {{InputKey::Right, "TR"}, {InputKey::Right, "TR"}, {InputKey::Down, "BR"},
                        {InputKey::Left, "BL"},  {InputKey::Down, "BL"},  {InputKey::Up, "TL"},
                        {InputKey::Up, "TL"}};
  for (const Move& m : moves) {
    Key(m.key);
    EXPECT_EQ(Focused(), m.to) << KeyName(m.key);
  }
}

TEST_F(KeyFocusTest, EnterAndSpacePressTheButtonOnceEachAndADimmedOneAnswersAsToATap) {
  board->SetActive(false);
  Key(InputKey::Tab);
  Key(InputKey::Enter);
  Key(InputKey::Space);
  EXPECT_EQ(clicked, (std::vector<std::string>{"TL", "TL"}));
  // Enter works through a tap, and a tap by a finger ends keyboard play, so the two must be told
  // apart.
  EXPECT_TRUE(engine.input().keyboard) << "a key's own tap ended keyboard play";
  Button* tl = engine.FindObject("TL")->Get<Button>();
  tl->interactable = false;
  int refused = 0;
  tl->whenDimmed = [&refused] { ++refused; };
  Key(InputKey::Enter);
  // Still the two clicks from before: a dimmed button calls whenDimmed and not its listeners.
  EXPECT_EQ(clicked.size(), 2u);
  EXPECT_EQ(refused, 1);
}

TEST_F(KeyFocusTest, APanelOnTopTakesTheFocusAndHidesWhatIsBeneath) {
  // The first Tab only shows the ring on the board; the second moves it to TL.
  Key(InputKey::Tab);
  Key(InputKey::Tab);
  EXPECT_EQ(Focused(), "TL");
  panel->SetActive(true);
  // No key is sent after the panel opens, so the focus has to move by itself within one frame.
  Frames(1);
  EXPECT_EQ(Focused(), "PanelButton");
  for (InputKey k : {InputKey::Tab, InputKey::Down, InputKey::Left, InputKey::BackTab}) {
    Key(k);
    EXPECT_EQ(Focused(), "PanelButton") << KeyName(k);
  }
  Key(InputKey::Enter);
  EXPECT_EQ(clicked, (std::vector<std::string>{"PanelButton"}));
  panel->SetActive(false);
  Frames(1);
  // The focus was on TL before the panel opened, yet it returns to the first stop, the board.
  EXPECT_EQ(Focused().substr(0, 4), "Cell") << "closed, the screen beneath has its stops back";
}

TEST_F(KeyFocusTest, TheBoardCursorSkipsGapsStopsAtEdgesAndEnterTapsItsTile) {
  Key(InputKey::Tab);
  // From whichever cell beside the hole it started on, to the top left corner.
  for (InputKey k : {InputKey::Left, InputKey::Left, InputKey::Up, InputKey::Up}) Key(k);
  // Two steps each way are enough from any cell of a 3 x 3 board, and the edges swallow those left
  // over.
  EXPECT_EQ(Focused(), "Cell[0,0]");
  struct Move {
    InputKey key;
    const char* to;
  };
  const Move moves[] = {
      {InputKey::Down, "Cell[0,1]"},  {InputKey::Right, "Cell[2,1]"},  // over the hole
      {InputKey::Right, "Cell[2,1]"},                                  // the edge
      {InputKey::Down, "Cell[2,2]"},  {InputKey::Down, "Cell[2,2]"},
      {InputKey::Left, "Cell[1,2]"},  {InputKey::Up, "Cell[1,0]"},  // over the hole
  };
  for (const Move& m : moves) {
    Key(m.key);
    EXPECT_EQ(Focused(), m.to) << KeyName(m.key);
  }
  EXPECT_EQ(Downs("Cell[1,0]"), 0) << "moving the cursor tapped a tile";
  Key(InputKey::Enter);
  EXPECT_EQ(Downs("Cell[1,0]"), 1);
  EXPECT_TRUE(engine.input().keyboard);
}

TEST_F(KeyFocusTest, WhileTheBoardSweepsEveryCellTheCursorReachesIsTapped) {
  bool sweeping = false;
  // The grid is given a function to ask, not a value, so the test can switch sweeping on and off
  // between keys.
  grid->sweeps = [&sweeping] { return sweeping; };
  Key(InputKey::Tab);
  for (InputKey k : {InputKey::Left, InputKey::Left, InputKey::Up, InputKey::Up}) Key(k);
  // Switched on only at the corner, so the walk there taps nothing.
  sweeping = true;
  Key(InputKey::Right);
  Key(InputKey::Right);
  Key(InputKey::Right);  // the edge: no move, no tap
  // The cell where the sweep begins is not tapped, only those the cursor enters.
  EXPECT_EQ(Downs("Cell[0,0]"), 0);
  EXPECT_EQ(Downs("Cell[1,0]"), 1);
  // Right was pressed three times, but the last one made no move and so added no second tap.
  EXPECT_EQ(Downs("Cell[2,0]"), 1);
  sweeping = false;
  Key(InputKey::Down);
  EXPECT_EQ(Downs("Cell[2,1]"), 0);
}

TEST_F(KeyFocusTest, ACellThatGoesHandsTheCursorToTheNearestOneLeft) {
  Key(InputKey::Tab);
  for (InputKey k : {InputKey::Left, InputKey::Left, InputKey::Up, InputKey::Up}) Key(k);
  ASSERT_EQ(Focused(), "Cell[0,0]");
  engine.FindObject("Board/Cell[0,0]")->SetActive(false);
  Frames(1);
  const std::string now = Focused();
  // Both neighbours are one step from the lost corner, so either is a correct answer.
  EXPECT_TRUE(now == "Cell[1,0]" || now == "Cell[0,1]") << now;
}
