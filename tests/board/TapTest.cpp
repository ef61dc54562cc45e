// The tap rule: the colour cycle, the 0.1 s change, taps that overlap, changes dropped by a
// rebuild, and what a solved board, an arrow or a finger does.
#include "tests/board/BoardScene.h"

using namespace boardtest;

namespace {

// A free board of size 4 whose tile (0, 0) is at `colour` and whose tile (1, 0) keeps it unsolved.
struct TapTest : BoardTest {
  FlipCell* cell = nullptr;
  void Start(int colour) {
    Load("ColorFlip");
    controller->SelectGridSize(4);
    Frames(1);
    cell = Tile(0, 0);
    cell->currentcolor = colour;
    Tile(1, 0)->currentcolor = NextColor(board->targetColor, ColourCount());
  }
};

}  // namespace

TEST(ColourCycle, StepsThroughOneToNMinusOneAndSkipsTheBlank) {
  const int cases[][3] = {
      // current, colours, next
      {1, 5, 2}, {3, 5, 4}, {4, 5, 1}, {0, 5, 1}, {7, 8, 1}, {6, 8, 7}, {1, 2, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(NextColor(c[0], c[1]), c[2]) << c[0] << " of " << c[1];
}

TEST_F(TapTest, WithFiveColoursATileAtFourReturnsToOneAndATileAtTwoNeedsThreeTaps) {
  colourCount = 5;
  Start(4);
  Tap(*cell);
  Seconds(0.1f);
  EXPECT_EQ(cell->currentcolor, 1);
  cell->currentcolor = 2;
  for (int i = 0; i < 3; ++i) {
    Tap(*cell);
    Seconds(0.1f);
  }
  EXPECT_EQ(cell->currentcolor, 1);
  EXPECT_EQ(cell->object().Get<engine::Image>()->picture, board->colors[1]);
}

TEST_F(TapTest, EachTapChangesItsTileATenthOfASecondLaterWithoutWaitingForTheOthers) {
  Start(1);
  auto* animator = cell->object().Get<engine::Animator>();
  Tap(*cell);
  Tap(*cell);
  Tap(*cell);
  EXPECT_EQ(animator->triggerCount(), 3);
  EXPECT_EQ(animator->lastTrigger(), "Flip");
  EXPECT_EQ(Played("Audio/Flip"), 3);
  EXPECT_EQ(cell->currentcolor, 1) << "nothing changes before 0.1 s";
  // The taps came a frame apart, and each change comes six frames (0.1 s) after its tap.
  Frames(3);
  EXPECT_EQ(cell->currentcolor, 1);
  Frames(1);
  EXPECT_EQ(cell->currentcolor, 2);
  Frames(1);
  EXPECT_EQ(cell->currentcolor, 3);
  Frames(1);
  EXPECT_EQ(cell->currentcolor, 4);
  Seconds(0.5f);
  EXPECT_EQ(cell->currentcolor, 4);
  EXPECT_EQ(cell->object().Get<engine::Image>()->picture, board->colors[4]);
}

TEST_F(TapTest, ChangesPendingWhenTheBoardIsRebuiltAreDropped) {
  Start(1);
  Tap(*cell);
  // One change owned by the tile, one owned by the board, both on a tile about to go.
  board->object().Run(board->ChangeCellColorToTarget(Tile(2, 2)));
  controller->RefreshGame();
  std::vector<int> fresh;
  for (const auto& c : board->flipCells) fresh.push_back(c->currentcolor);
  Seconds(0.3f);
  std::vector<int> after;
  for (const auto& c : board->flipCells) after.push_back(c->currentcolor);
  EXPECT_EQ(after, fresh);
  EXPECT_FALSE(board->isGameOver);
  EXPECT_EQ(board->object().RunningCount(), 0u);
}

TEST_F(TapTest, ASolvedBoardIgnoresTapsButStillPlaysTheFlipSound) {
  Start(1);
  OneStepShort(9);
  Tap(*Tile(0, 0));
  Seconds(0.1f);
  ASSERT_TRUE(board->isGameOver);
  std::vector<int> before;
  for (const auto& c : board->flipCells) before.push_back(c->currentcolor);
  int flips = Played("Audio/Flip");
  Tap(*Tile(2, 1));
  Tile(3, 3)->OnPointerEnter();
  Seconds(0.2f);
  EXPECT_EQ(Played("Audio/Flip"), flips + 1);
  std::vector<int> after;
  for (const auto& c : board->flipCells) after.push_back(c->currentcolor);
  EXPECT_EQ(after, before);
}

TEST_F(TapTest, AnArrowTapWritesThePowerAndChangesNothing) {
  Start(1);
  FlipCell* arrow = board->verticalArrow.at("[0,-1]")->Get<FlipCell>();
  arrow->OnPointerDown();
  Seconds(0.2f);
  EXPECT_EQ(Logged("tavropower : Default"), 1);
  EXPECT_EQ(Played("Audio/Flip"), 1);
  EXPECT_EQ(cell->currentcolor, 1);
}

TEST_F(TapTest, OnlyTheDragPowersActWhenAFingerEntersATile) {
  Start(1);
  int target = cell->targetcolor;
  const std::pair<TavroPower, int> cases[] = {
      {TavroPower::Default, 1},
      {TavroPower::MagicalTile, 1},
      {TavroPower::DragNextFlip, 2},
      {TavroPower::DragTargetFlip, target},
  };
  for (const auto& [power, expected] : cases) {
    SCOPED_TRACE(ToString(power));
    cell->currentcolor = 1;
    FlipBoard::tavroPower = power;
    cell->OnPointerEnter();
    Seconds(0.1f);
    EXPECT_EQ(cell->currentcolor, expected);
  }
  // A tap during a drag power does nothing of its own.
  cell->currentcolor = 1;
  FlipBoard::tavroPower = TavroPower::DragNextFlip;
  cell->OnPointerDown();
  Seconds(0.1f);
  EXPECT_EQ(cell->currentcolor, 1);
}

TEST_F(TapTest, NeighboursOfACornerAnEdgeAndAnInnerTile) {
  Start(1);
  const std::pair<CubeIndex, size_t> cases[] = {
      {{0, 0}, 4}, {{3, 3}, 4}, {{0, 2}, 6}, {{2, 0}, 6}, {{1, 1}, 9}};
  for (const auto& [at, count] : cases) {
    auto list = board->NeighboursCell(*Tile(at.x, at.y));
    EXPECT_EQ(list.size(), count) << at.ToString();
    EXPECT_EQ(list.front().get(), Tile(at.x, at.y)) << "the centre comes first";
  }
  // Orthogonal neighbours before the diagonals.
  auto inner = board->NeighboursCell(*Tile(1, 1));
  EXPECT_EQ(inner[1]->index, (CubeIndex{1, 2}));
  EXPECT_EQ(inner[4]->index, (CubeIndex{0, 1}));
  EXPECT_EQ(inner[5]->index, (CubeIndex{2, 2}));
}
