// The drag powers acting on every tile a finger enters during their countdown, and the magic tile
// fixing a tile with its neighbours.
#include "src/board/rules/Rewards.h"
#include "tests/powers/PowerScene.h"

using namespace powertest;

namespace {

using Flags = std::vector<bool>;
const Flags kAllOn{true, true, true, true};
const Flags kAllOff{false, false, false, false};

}  // namespace

TEST_F(PowerTest, ASweepChangesEachTileItEntersAndAgainOnEachReturn) {
  Play("ColorFlip", 4);
  auto colours = [&] {
    std::vector<int> now;
    for (const auto& cell : board->flipCells) now.push_back(cell->currentcolor);
    return now;
  };
  // Without a drag power a sweep is a tap on the tile it starts from, and nothing more.
  std::vector<int> before = colours();
  Drag({Tile(0, 2), Tile(1, 2), Tile(2, 2)});
  Seconds(0.2f);
  before[2 * 4] = NextColor(before[2 * 4], int(board->colors.size()));
  EXPECT_EQ(colours(), before);

  TapObject("PowerButton0");
  ASSERT_EQ(FlipBoard::tavroPower, TavroPower::DragNextFlip);
  int flips = Played("Audio/Flip");
  Drag({Tile(0, 0), Tile(1, 0), Tile(2, 0), Tile(1, 0)});
  Seconds(0.1f);
  // One for each of the four entries: the press that began the sweep is its first entry and
  // is heard once.
  EXPECT_EQ(Played("Audio/Flip"), flips + 4);
  const int n = int(board->colors.size());
  auto steps = [&](int c, int r) {
    int k = 0;
    for (int colour = before[size_t(r * 4 + c)]; colour != Tile(c, r)->currentcolor && k < n;
         colour = NextColor(colour, n)) {
      ++k;
    }
    return k;
  };
  EXPECT_EQ(steps(0, 0), 1);
  EXPECT_EQ(steps(1, 0), 2) << "entered twice";
  EXPECT_EQ(steps(2, 0), 1);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (r != 0 || c == 3) {
        EXPECT_EQ(steps(c, r), 0) << c << "," << r;
      }
    }
  }
}

TEST_F(PowerTest, ADragPowerOfNSecondsLastsNPlusOne) {
  Play("ColorFlip", 4);
  const int n = int(board->_PowerData.GetPowerTime(TavroPower::DragNextFlip));
  ASSERT_GT(n, 0);
  TapObject("PowerButton0");
  EXPECT_EQ(board->powerTimeTxt->text, std::to_string(n) + "s");
  EXPECT_TRUE(board->selectedPower->activeSelf());
  Seconds(0.5f);
  for (int second = 1; second <= n + 1; ++second) {
    Seconds(1);
    EXPECT_EQ(board->powerTimeTxt->text, std::to_string(n - second) + "s");
    bool running = second <= n;
    EXPECT_EQ(FlipBoard::tavroPower, running ? TavroPower::DragNextFlip : TavroPower::Default)
        << second;
    EXPECT_EQ(board->selectedPower->activeSelf(), running) << second;
    EXPECT_EQ(ButtonFlags(), running ? kAllOff : kAllOn) << second;
  }
  // Over: a sweep changes nothing any more.
  int colour = Tile(3, 3)->currentcolor;
  Drag({Tile(2, 3), Tile(3, 3)});
  Seconds(0.2f);
  EXPECT_EQ(Tile(3, 3)->currentcolor, colour);
}

TEST_F(PowerTest, TheLastWrongTileSweptIntoPlaceSolvesTheLevelOnce) {
  Play("ColorFlip", 4);
  for (const auto& cell : board->flipCells) cell->currentcolor = cell->targetcolor;
  Tile(3, 3)->currentcolor = NextColor(Tile(3, 3)->targetcolor, int(board->colors.size()));
  TapObject("PowerButton1");
  ASSERT_EQ(FlipBoard::tavroPower, TavroPower::DragTargetFlip);
  engine::Log::ClearRecent();
  Drag({Tile(2, 3), Tile(3, 3), Tile(2, 3), Tile(3, 3), Tile(2, 3), Tile(3, 3)});
  Seconds(0.2f);
  EXPECT_TRUE(board->isGameOver);
  EXPECT_EQ(Logged("gameover"), 1);
  EXPECT_EQ(board->claimCoin, rewards::kBestTimeCoins);
  // A Normal level solved ends the power.
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::Default);
  EXPECT_FALSE(board->selectedPower->activeSelf());
  EXPECT_EQ(Timer::timerIns->object().RunningCount(), 0u);
}

TEST_F(PowerTest, ADragPowerRunsOnAcrossASolvedPatternsLevel) {
  Play("PatternFlip", 2);
  for (const auto& cell : board->flipCells) cell->currentcolor = cell->targetcolor;
  Tile(1, 1)->currentcolor = NextColor(Tile(1, 1)->targetcolor, int(board->colors.size()));
  TapObject("PowerButton1");
  TapWorld(Tile(1, 1)->object());  // a finger landing on a tile enters it
  Seconds(0.1f);
  ASSERT_TRUE(board->isGameOver);
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::DragTargetFlip);
  EXPECT_TRUE(board->selectedPower->activeSelf());
  Start("PatternFlip", 1);
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::DragTargetFlip);
  AllWrong();
  Drag({Tile(0, 0), Tile(1, 0)});
  Seconds(0.1f);
  EXPECT_EQ(Tile(0, 0)->currentcolor, Tile(0, 0)->targetcolor);
  EXPECT_EQ(Tile(1, 0)->currentcolor, Tile(1, 0)->targetcolor);
}

TEST_F(PowerTest, TheMagicTileFixesATileAndItsNeighbours) {
  struct Case {
    CubeIndex tile;
    std::vector<std::string> fixed;  // in the board's order: row 0 first, left to right
  };
  const Case cases[] = {
      {{0, 0}, {"[0,0]", "[1,0]", "[0,1]", "[1,1]"}},
      {{1, 0}, {"[0,0]", "[1,0]", "[2,0]", "[0,1]", "[1,1]", "[2,1]"}},
      {{1, 1}, {"[0,0]", "[1,0]", "[2,0]", "[0,1]", "[1,1]", "[2,1]", "[0,2]", "[1,2]", "[2,2]"}},
  };
  Play("ColorFlip", 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile.ToString());
    Start("ColorFlip", 4);
    AllWrong();
    TapObject("PowerButton3");
    ASSERT_EQ(FlipBoard::tavroPower, TavroPower::MagicalTile);
    EXPECT_EQ(ButtonFlags(), kAllOff);
    // The waiting magic tile shows in the indicator with a tapping hand, and no countdown.
    ASSERT_TRUE(board->selectedPower->activeSelf());
    EXPECT_EQ(board->powerSprite->picture, board->_PowerData.GetIcon(TavroPower::MagicalTile));
    EXPECT_TRUE(board->selectedPower->Find("TapHint")->activeSelf());
    EXPECT_FALSE(board->powerTimeTxt->object().activeSelf());
    TapWorld(Tile(c.tile.x, c.tile.y)->object());
    EXPECT_FALSE(board->selectedPower->activeSelf()) << "the cue goes with the tap";
    EXPECT_EQ(FlipBoard::tavroPower, TavroPower::Default);
    EXPECT_EQ(ButtonFlags(), kAllOn);
    EXPECT_EQ(board->object().RunningCount(), c.fixed.size()) << "all start in one frame";
    EXPECT_TRUE(AtTarget().empty());
    Seconds(0.1f);
    EXPECT_EQ(AtTarget(), c.fixed);
  }
  EXPECT_EQ(Count(3), "0");
}

TEST_F(PowerTest, ATapUnderARunningBrushSoundsOnceAndChangesTheTileOnce) {
  struct Case {
    const char* button;
    TavroPower power;
  };
  const Case cases[] = {{"PowerButton0", TavroPower::DragNextFlip},
                        {"PowerButton1", TavroPower::DragTargetFlip}};
  Play("ColorFlip", 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.power));
    Start("ColorFlip", 4);
    // A magic tile used first leaves the indicator as a brush expects it.
    TapObject("PowerButton3");
    TapWorld(Tile(0, 0)->object());
    Seconds(0.1f);
    AllWrong();
    TapObject(c.button);
    ASSERT_EQ(FlipBoard::tavroPower, c.power);
    // After a brush the indicator counts seconds again, with no tap hand left from a magic tile.
    EXPECT_TRUE(board->powerTimeTxt->object().activeSelf());
    EXPECT_FALSE(board->selectedPower->Find("TapHint")->activeSelf());
    const int flips = Played("Audio/Flip");
    const int before = Tile(2, 2)->currentcolor;
    TapWorld(Tile(2, 2)->object());
    Seconds(0.1f);
    EXPECT_EQ(Played("Audio/Flip"), flips + 1);
    const int n = int(board->colors.size());
    EXPECT_EQ(Tile(2, 2)->currentcolor,
              c.power == TavroPower::DragNextFlip ? NextColor(before, n) : Tile(2, 2)->targetcolor);
    Timer::timerIns->StopCountDownTimer();
  }
  // With no power, a tap is heard once as well.
  const int flips = Played("Audio/Flip");
  TapWorld(Tile(1, 1)->object());
  EXPECT_EQ(Played("Audio/Flip"), flips + 1);
}
