// The choice of plus, row and column, the board's preparation for each, the plus outline, the
// edge arrows, the order in which lines change, and a pending power replaced or carried over.
#include "tests/powers/PowerScene.h"

using namespace powertest;

namespace {

using Flags = std::vector<bool>;
const Flags kAllOn{true, true, true, true};

std::vector<std::string> Keys(const CellSelection& selection) {
  std::vector<std::string> keys;
  for (const auto& [index, cell] : selection) {
    EXPECT_TRUE(cell && cell->index == index) << index.ToString();
    keys.push_back(index.ToString());
  }
  return keys;
}

std::vector<std::string> Shown(const std::map<std::string, engine::Handle<engine::Object>>& map) {
  std::vector<std::string> shown;
  for (const auto& [key, arrow] : map) {
    if (arrow->activeSelf()) shown.push_back(key);
  }
  return shown;
}

bool TilesAnswer(const FlipBoard& board) {
  for (const auto& cell : board.flipCells) {
    if (!cell->object().Get<engine::BoxCollider>()->enabled) return false;
  }
  return true;
}

// Faces with their outline shown; a face that never showed one has none.
int OutlinesShown(const FlipBoard& board) {
  int n = 0;
  for (const auto& cell : board.flipCells) {
    const Object* outline = cell->object().Find("Outline");
    n += outline && outline->activeSelf();
  }
  return n;
}

// Outline objects on the board's faces, shown or not.
int OutlinesMade(const FlipBoard& board) {
  int n = 0;
  for (const auto& cell : board.flipCells) {
    for (const auto& child : cell->object().children()) n += child->name == "Outline";
  }
  return n;
}

}  // namespace

TEST_F(PowerTest, TheChoicePanelTogglesAndAnOptionSpendsAUnitWithTwoClicks) {
  Play("ColorFlip", 4);
  EXPECT_EQ(OutlinesMade(*board), 0) << "a board carries outlines only once the plus shows them";
  TapObject("PowerButton2");
  ASSERT_TRUE(board->subPowerOptions->activeSelf());
  EXPECT_EQ(ButtonFlags(), (Flags{false, false, true, false}));
  TapObject("PowerButton2");
  EXPECT_FALSE(board->subPowerOptions->activeSelf());
  EXPECT_EQ(ButtonFlags(), kAllOn);
  EXPECT_EQ(Count(2), "3") << "closing the choice spends nothing";

  TapObject("PowerButton2");
  int clicks = Played("Audio/Click");
  TapObject("PowerOptions/Card/PlusOption");
  EXPECT_EQ(Played("Audio/Click"), clicks + 2);
  EXPECT_FALSE(board->subPowerOptions->activeSelf());
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::PlusFlip);
  EXPECT_EQ(Count(2), "2");
  EXPECT_EQ(PlayerData::LoadPref(PlayerData::KeyDirectionPower, -1), 2);
  EXPECT_EQ(OutlinesShown(*board), 16);
  EXPECT_TRUE(TilesAnswer(*board));
  EXPECT_EQ(ButtonFlags(), kAllOn) << "a waiting plus can be replaced";
}

TEST_F(PowerTest, PlusOnACornerChangesItsRowAndColumnThroughTheOutline) {
  Play("ColorFlip", 5);
  AllWrong();
  Choose("PlusOption");
  ASSERT_EQ(OutlinesShown(*board), 25);
  EXPECT_EQ(Keys(board->SelectPlusCell(*Tile(4, 4))),
            (std::vector<std::string>{"[4,4]", "[3,4]", "[2,4]", "[1,4]", "[0,4]", "[4,3]", "[4,2]",
                                      "[4,1]", "[4,0]"}));
  int flips = Played("Audio/Flip");
  engine::Log::ClearRecent();
  TapWorld(Tile(4, 4)->object());
  EXPECT_EQ(Logged("Outline clicked ... "), 1);
  EXPECT_EQ(Played("Audio/Flip"), flips) << "the outline takes the tap without the flip sound";
  // The board is reset at once; the tiles change 0.1 s after the tap.
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::Default);
  EXPECT_EQ(OutlinesShown(*board), 0);
  EXPECT_EQ(ButtonFlags(), kAllOn);
  EXPECT_TRUE(AtTarget().empty());
  Seconds(0.1f);
  std::vector<std::string> at = AtTarget();
  EXPECT_EQ(at.size(), 2u * 5 - 1);
  for (const std::string& key : at) {
    EXPECT_TRUE(key.find(",4]") != std::string::npos || key.rfind("[4,", 0) == 0) << key;
  }
  // The next tap is a plain one again: one step for one tile, with its sound.
  TapWorld(Tile(0, 0)->object());
  Seconds(0.1f);
  EXPECT_EQ(AtTarget().size(), 2u * 5);
  EXPECT_EQ(Played("Audio/Flip"), flips + 1);
  // Shown again, the hidden outlines come back: one to a face.
  Choose("PlusOption");
  EXPECT_EQ(OutlinesShown(*board), 25);
  EXPECT_EQ(OutlinesMade(*board), 25);
}

TEST_F(PowerTest, TheTwoArrowsOfARowChangeTheSameTilesInOppositeOrders) {
  Play("ColorFlip", 4);
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(Keys(board->SelectHorizontalLine(*Arrow(-1, r)->Get<FlipCell>())),
              (std::vector<std::string>{
                  "[0," + std::to_string(r) + "]", "[1," + std::to_string(r) + "]",
                  "[2," + std::to_string(r) + "]", "[3," + std::to_string(r) + "]"}));
    EXPECT_EQ(Keys(board->SelectHorizontalLine(*Arrow(4, r)->Get<FlipCell>())),
              (std::vector<std::string>{
                  "[3," + std::to_string(r) + "]", "[2," + std::to_string(r) + "]",
                  "[1," + std::to_string(r) + "]", "[0," + std::to_string(r) + "]"}));
  }
  // Played through: the left arrow of row 1, then the right arrow of row 2.
  AllWrong();
  for (auto [arrow, row] : {std::pair{Arrow(-1, 1), 1}, std::pair{Arrow(4, 2), 2}}) {
    Choose("RowOption");
    ASSERT_EQ(FlipBoard::tavroPower, TavroPower::HorizontalLine);
    EXPECT_FALSE(TilesAnswer(*board));
    EXPECT_EQ(Shown(board->horizontalArrow).size(), 8u);
    EXPECT_TRUE(Shown(board->verticalArrow).empty());
    std::vector<std::string> before = AtTarget();
    TapWorld(Tile(0, 0)->object());  // the tiles are deaf while the arrows wait
    Seconds(0.2f);
    EXPECT_EQ(AtTarget(), before);
    engine::Log::ClearRecent();
    TapWorld(*arrow);
    EXPECT_EQ(Logged("tavropower : HorizontalLine"), 1);
    EXPECT_EQ(board->object().RunningCount(), 4u) << "the whole row starts in one frame";
    EXPECT_TRUE(Shown(board->horizontalArrow).empty());
    EXPECT_TRUE(TilesAnswer(*board));
    Seconds(0.1f);
    EXPECT_EQ(AtTarget().size(), before.size() + 4);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Tile(c, row)->currentcolor, Tile(c, row)->targetcolor);
  }
  EXPECT_EQ(Count(2), "1");
}

TEST_F(PowerTest, AThreeByFiveBoardShowsTheArrowsItRegistered) {
  Play("PatternFlip", 1);
  ASSERT_EQ(board->rows, 3);
  ASSERT_EQ(board->cols, 5);
  PlayerData::SavePref(PlayerData::KeyDirectionPower, 10);
  AllWrong();

  Choose("ColumnOption");
  EXPECT_EQ(Shown(board->verticalArrow),
            (std::vector<std::string>{"[0,-1]", "[0,3]", "[1,-1]", "[1,3]", "[2,-1]", "[2,3]",
                                      "[3,-1]", "[4,-1]"}));
  EXPECT_TRUE(Shown(board->horizontalArrow).empty());
  // The top of columns 3 and 4 has an arrow that nothing registers: it is never shown.
  for (int c : {3, 4}) {
    Object* stray = Find("Board/Cell[" + std::to_string(c) + ",3]");
    ASSERT_NE(stray, nullptr);
    EXPECT_FALSE(stray->activeSelf());
    EXPECT_EQ(stray->transform.rotation, 0);
  }
  // A column from its top arrow walks down, from its bottom arrow up.
  EXPECT_EQ(Keys(board->SelectVerticalLine(*Arrow(2, 3)->Get<FlipCell>())),
            (std::vector<std::string>{"[2,2]", "[2,1]", "[2,0]"}));
  EXPECT_EQ(Keys(board->SelectVerticalLine(*Arrow(4, -1)->Get<FlipCell>())),
            (std::vector<std::string>{"[4,0]", "[4,1]", "[4,2]"}));
  TapWorld(*Arrow(2, 3));
  Seconds(0.1f);
  EXPECT_EQ(AtTarget(), (std::vector<std::string>{"[2,0]", "[2,1]", "[2,2]"}));

  Choose("RowOption");
  EXPECT_EQ(Shown(board->horizontalArrow),
            (std::vector<std::string>{"[-1,0]", "[-1,1]", "[-1,2]", "[5,0]", "[5,1]", "[5,2]"}));
  EXPECT_TRUE(Shown(board->verticalArrow).empty());
  TapWorld(*Arrow(5, 0));
  Seconds(0.1f);
  EXPECT_EQ(AtTarget().size(), 3u + 4);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(Tile(c, 0)->currentcolor, Tile(c, 0)->targetcolor);

  // Every column stays reachable from below.
  for (int c = 0; c < 5; ++c) {
    Choose("ColumnOption");
    TapWorld(*Arrow(c, -1));
  }
  Seconds(0.1f);
  EXPECT_EQ(AtTarget().size(), 15u);
  EXPECT_TRUE(board->isGameOver);
}

TEST_F(PowerTest, ASecondChoiceUndoesTheWaitingOneAndKeepsItsUnitSpent) {
  Play("ColorFlip", 4);
  PlayerData::SavePref(PlayerData::KeyDirectionPower, 5);
  Choose("PlusOption");
  ASSERT_EQ(OutlinesShown(*board), 16);
  Choose("RowOption");
  EXPECT_EQ(OutlinesShown(*board), 0);
  EXPECT_EQ(Shown(board->horizontalArrow).size(), 8u);
  EXPECT_FALSE(TilesAnswer(*board));
  Choose("ColumnOption");
  EXPECT_TRUE(Shown(board->horizontalArrow).empty());
  EXPECT_EQ(Shown(board->verticalArrow).size(), 8u);
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::VerticalLine);
  EXPECT_EQ(PlayerData::LoadPref(PlayerData::KeyDirectionPower, -1), 2);
  // Another power: the column arrows go and the tiles answer its taps and sweeps.
  TapObject("PowerButton0");
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::DragNextFlip);
  EXPECT_TRUE(Shown(board->verticalArrow).empty());
  EXPECT_TRUE(TilesAnswer(*board));
  int before = Tile(2, 2)->currentcolor;
  TapWorld(Tile(2, 2)->object());
  Seconds(0.1f);
  EXPECT_EQ(Tile(2, 2)->currentcolor, NextColor(before, int(board->colors.size())));
}

TEST_F(PowerTest, AWaitingPowerCarriesOverToTheNextBoardPreparedTheSameWay) {
  Play("ColorFlip", 4);
  Choose("RowOption");
  Start("ColorFlip", 6);
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::HorizontalLine);
  EXPECT_EQ(Shown(board->horizontalArrow).size(), 12u);
  EXPECT_FALSE(TilesAnswer(*board));
  AllWrong();
  TapWorld(*Arrow(-1, 5));
  Seconds(0.1f);
  EXPECT_EQ(AtTarget().size(), 6u);
  EXPECT_TRUE(TilesAnswer(*board));

  Choose("PlusOption");
  Start("PatternFlip", 2);
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::PlusFlip);
  EXPECT_EQ(OutlinesShown(*board), 9);
  EXPECT_EQ(Count(2), "1");
}

TEST_F(PowerTest, AnArrowTappedWithNoLinePowerOnlySoundsAndLogs) {
  Play("ColorFlip", 4);
  AllWrong();
  Object* arrow = Arrow(-1, 0);
  int flips = Played("Audio/Flip");
  arrow->Get<FlipCell>()->OnPointerDown();
  EXPECT_EQ(Played("Audio/Flip"), flips + 1);
  EXPECT_EQ(Logged("tavropower : Default"), 1);
  // A row arrow under a waiting column: an empty selection, and the reset all the same.
  Choose("ColumnOption");
  arrow->Get<FlipCell>()->OnPointerDown();
  EXPECT_EQ(Logged("tavropower : VerticalLine"), 1);
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::Default);
  EXPECT_TRUE(Shown(board->verticalArrow).empty());
  EXPECT_TRUE(TilesAnswer(*board));
  // A sweep over an arrow changes nothing.
  FlipBoard::tavroPower = TavroPower::DragNextFlip;
  arrow->Get<FlipCell>()->OnPointerEnter();
  Seconds(0.2f);
  EXPECT_TRUE(AtTarget().empty());
  EXPECT_EQ(arrow->Get<FlipCell>()->currentcolor, 0);
}
