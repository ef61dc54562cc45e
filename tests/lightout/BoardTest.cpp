// The light-out board in its scene: building, the press rule, holes, completion and what it stores.
#include <cmath>
#include <functional>
#include <limits>

#include "tests/lightout/LightOutScene.h"

namespace lightouttest {
namespace {

using Rows = std::vector<std::string>;

// Adds nothing to the scene fixture; it only gives the board's tests a suite of their own.
class BoardTest : public LightOutScene {};

// The single tile has no neighbours, so one press lights the whole level. The unlock goes to the
// next number, InvertLevel2, although this test writes no second level file.
TEST_F(BoardTest, OneTileLevelIsSolvedByItsOnlyPressAndThenIgnoresPresses) {
  WriteGrid(1, {"1"});
  Load();
  StartFromList(1);
  EXPECT_TRUE(Session::current.isGameStart);
  EXPECT_TRUE(timer->isTimer);
  EXPECT_FALSE(listCanvas->activeSelf());
  // Two seconds pass before the press, which gives the "00 : 02" below. The stored time is
  // compared within 0.05 because the tap itself takes a frame as well.
  Seconds(2);
  Press(0, 0);
  EXPECT_EQ(Pictures(), Rows{"2"});
  EXPECT_TRUE(board->isGameOver);
  EXPECT_TRUE(gameOverCanvas->activeSelf());
  EXPECT_TRUE(engine::Log::Contains("gameover"));
  EXPECT_FALSE(timer->isTimer);
  EXPECT_EQ(Session::current.nextLevelNo, 2);
  EXPECT_EQ(store_->GetInt("InvertLevel2"), 1);
  EXPECT_NEAR(BestTime(1), 2.0, 0.05);
  EXPECT_EQ(Text(timeTxt), "00 : 02");
  EXPECT_EQ(Text(bestTimeTxt), "00 : 02");

  // Once solved, the board stays as it is until the next level start.
  Press(0, 0);
  Press(0, 0);
  EXPECT_EQ(Pictures(), Rows{"2"});
  EXPECT_NEAR(BestTime(1), 2.0, 0.05);
}

TEST_F(BoardTest, APressSwitchesTheTileAndOnlyTheNeighboursThatExist) {
  WriteGrid(1, {"111", "111", "111"});
  Load();
  StartFromList(1);
  // Indices are {column, row}, while the strings are rows from top to bottom. Pressing (1, 0)
  // switches (0, 0), (1, 0) and (2, 0) in the first string and (1, 1) in the second, hence "222",
  // "121", "111".
  struct Case {
    CubeIndex pressed;
    Rows after;
  };
  const Case cases[] = {
      {{0, 0}, {"221", "211", "111"}},  // corner: three tiles in all
      {{1, 0}, {"222", "121", "111"}},  // edge: four
      {{1, 1}, {"121", "222", "121"}},  // middle: five
      {{2, 2}, {"111", "112", "122"}},
  };
  for (const Case& c : cases) {
    Press(c.pressed.x, c.pressed.y);
    EXPECT_EQ(Pictures(), c.after) << c.pressed.ToString();
    // The same press again puts the board back exactly.
    Press(c.pressed.x, c.pressed.y);
    EXPECT_EQ(Pictures(), (Rows{"111", "111", "111"})) << c.pressed.ToString();
  }
  // No single press lights all nine tiles, so the level must still be running after the four
  // cases.
  EXPECT_FALSE(board->isGameOver);
}

TEST_F(BoardTest, GridPutsRowZeroAtTheTopAndColumnZeroAtTheLeftAroundTheAnchor) {
  // Two rows by three columns, so swapped rows and columns would show up in the counts, and the
  // one hole sits in the middle of the lower row.
  WriteGrid(1, {"111", "101"});
  Load();
  // The anchor is moved off the origin before the start, so a board laid out around the origin
  // would fail the position checks.
  board->gridPosition->transform.position = {1, -2};
  StartFromList(1);
  Frames(1);
  ASSERT_EQ(board->rows, 2);
  ASSERT_EQ(board->cols, 3);
  // Holes get an object and a dictionary entry too: 2 x 3 makes six, not five.
  EXPECT_EQ(board->object().childCount(), 6);
  EXPECT_EQ(board->cellDic.size(), 6u);
  // Tiles stand 1.1 board units apart; the board is scaled to fill its box.
  const float pitch = 1.1f * board->object().transform.scale.x;
  // Adds up the six positions; their mean must be the anchor, which shows that the board is
  // centred on it.
  Vec2 sum;
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) {
      // The list is indexed row first, whereas CellAt, CubeIndex and the tile names put the column
      // first.
      Object* tile = board->gridUnitList[r][c].get();
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(tile->name, "Cell[" + std::to_string(c) + "," + std::to_string(r) + "]");
      EXPECT_EQ(board->CellAt(c, r), tile->Get<InvertCell>());
      EXPECT_EQ(tile->Get<InvertCell>()->index, (CubeIndex{c, r}));
      Vec2 p = tile->WorldPosition();
      // World y grows upwards. The columns stand at 1 - pitch, 1 and 1 + pitch, row 0 at -2 +
      // pitch / 2 and row 1 at -2 - pitch / 2.
      EXPECT_NEAR(p.x, 1 + (c - 1) * pitch, 1e-4) << tile->name;
      EXPECT_NEAR(p.y, -2 - (r - 0.5f) * pitch, 1e-4) << tile->name;
      sum = sum + p;
    }
  }
  EXPECT_NEAR(sum.x / 6, 1, 1e-4);
  EXPECT_NEAR(sum.y / 6, -2, 1e-4);
  EXPECT_FALSE(board->gridUnitList[1][1]->activeSelf()) << "the 0 of the file is a hole";
}

TEST_F(BoardTest, AHoleSwitchesUnseenButCannotBePressedAndNeverBlocksCompletion) {
  // Two tiles followed by two holes. Pictures reads the hidden holes as well, so their state
  // appears in the expected strings.
  WriteGrid(1, {"1100"});
  Load();
  StartFromList(1);
  // A press where a hole stands hits nothing: nothing switches and the level goes on.
  Press(3, 0);
  EXPECT_EQ(Pictures(), Rows{"1111"});
  EXPECT_FALSE(board->isGameOver);
  // (1, 0) switches (0, 0), itself and the hole (2, 0); the hole (3, 0) still shows the first
  // picture, and the level is solved all the same.
  Press(1, 0);
  EXPECT_EQ(Pictures(), Rows{"2221"});
  EXPECT_FALSE(board->CellAt(2, 0)->object().activeSelf());
  EXPECT_TRUE(board->isGameOver);
}

TEST_F(BoardTest, LookupsGiveTheExistingNeighboursInDirectionOrder) {
  WriteGrid(1, {"111", "111"});
  Load();
  StartFromList(1);
  // Reduces the cells to their indices, keeping the order, so that both the members and their
  // sequence are compared.
  auto indices = [](const std::vector<InvertCell*>& cells) {
    std::vector<CubeIndex> out;
    for (const InvertCell* c : cells) out.push_back(c->index);
    return out;
  };
  using Indices = std::vector<CubeIndex>;
  // The corner has two neighbours, and the one in the next row comes before the one in the next
  // column.
  EXPECT_EQ(indices(board->Neighbours(0, 0)), (Indices{{0, 1}, {1, 0}}));
  // From (1, 1) the order is the row above, then the right, then the left. The fourth place, (1,
  // 2), is below the last row and is left out.
  EXPECT_EQ(indices(board->Neighbours(*board->CellAt(1, 1))), (Indices{{1, 0}, {2, 1}, {0, 1}}));
  // A place off the board has no tile of its own, but may border the board.
  EXPECT_EQ(indices(board->Neighbours(CubeIndex{-1, 0})), (Indices{{0, 0}}));
  // (5, 5) is too far out for any of its four sides to touch a 3 x 2 board, unlike (-1, 0).
  EXPECT_TRUE(board->Neighbours(5, 5).empty());
  EXPECT_EQ(board->CellAt(3, 0), nullptr);
  // This lookup keys each neighbour by its "[column,row]" text, so direction order plays no part.
  // The size is checked first because operator[] on a map adds an entry for a key it does not
  // find.
  std::map<std::string, InvertCell*> around = board->NeighboursCell(*board->CellAt(2, 0));
  EXPECT_EQ(around.size(), 2u);
  EXPECT_EQ(around["[2,1]"], board->CellAt(2, 1));
  EXPECT_EQ(around["[1,0]"], board->CellAt(1, 0));

  // Adding cells adds their indices, (2, 1) + (1, 0) = (3, 1), even where the result lies off the
  // board. The sum carries no celltype.
  InvertCell sum = *board->CellAt(2, 1) + *board->CellAt(1, 0);
  EXPECT_EQ(sum.index, (CubeIndex{3, 1}));
  EXPECT_TRUE(sum.celltype.empty());
}

TEST_F(BoardTest, ATileShowingAnotherPictureIsNeverSwitchedAndNeverCounts) {
  WriteGrid(1, {"11"});
  Load();
  StartFromList(1);
  // Gives the right tile a picture that is neither of the board's two, which State reports as 0.
  // The press on its neighbour must leave it alone, and as a visible tile without the second
  // picture it keeps the level unsolved.
  board->CellAt(1, 0)->object().Get<engine::Image>()->picture = other;
  Press(0, 0);
  EXPECT_EQ(Pictures(), Rows{"20"});
  EXPECT_FALSE(board->isGameOver);
}

TEST_F(BoardTest, APressOnAScreenButtonOverATileLeavesTheTile) {
  WriteGrid(1, {"1"});
  Load();
  StartFromList(1);
  Vec2 at = ScreenOf({0, 0});
  Object& cover = playingCanvas->CreateChild("Cover");
  // The cover's position counts from the middle of the reference screen, so half the screen size
  // is taken off the tile's screen point.
  cover.transform.position = at - Vec2{engine::kReferenceWidth / 2, engine::kReferenceHeight / 2};
  cover.transform.size = {120, 120};
  int clicks = 0;
  cover.Add<engine::Button>().AddListener([&] { ++clicks; });
  TapScreen(at);
  // The counted click proves that the tap landed on the cover; without it an unchanged tile could
  // just mean a missed tap.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Pictures(), Rows{"1"});
  EXPECT_FALSE(board->isGameOver);
}

TEST_F(BoardTest, TheTapThatStartsALevelDoesNotAlsoPressTheTileUnderIt) {
  WriteGrid(1, {"1"});
  Load();
  StartFromList(1);
  Press(0, 0);
  ASSERT_TRUE(board->isGameOver);
  // The replay button stands over the board's only tile; the tap's press and release fall in one
  // frame, so the new board sees a press in the frame it starts.
  Object* replay = OnGameOver("ReplayButton");
  ASSERT_NE(replay, nullptr);
  MoveOnScreen(*replay, ScreenOf({0, 0}));
  TapScreen(ScreenOf({0, 0}));
  EXPECT_FALSE(gameOverCanvas->activeSelf());
  // With a single tile, a tap that carried through to the new board would have solved it at once.
  EXPECT_FALSE(board->isGameOver);
  EXPECT_EQ(Pictures(), Rows{"1"});
  Press(0, 0);
  EXPECT_TRUE(board->isGameOver) << "the next press is the player's";
}

TEST_F(BoardTest, SolvingAgainKeepsTheShortestTime) {
  WriteGrid(1, {"1"});
  Load();
  StartFromList(1);
  // The button is looked up while the solved screen is still hidden. That works because Named
  // walks the children whether active or not, so one lookup serves every round.
  Object* replay = OnGameOver("ReplayButton");
  ASSERT_NE(replay, nullptr);
  struct Solve {
    float seconds;
    float best;
    const char* timeText;
    const char* bestText;
  };
  // The first time is stored as it is, the slower 5 leaves the 3 in place, and the faster 1
  // replaces it. The time text shows the latest solve, the best text the record.
  const Solve solves[] = {
      {3, 3, "00 : 03", "00 : 03"}, {5, 3, "00 : 05", "00 : 03"}, {1, 1, "00 : 01", "00 : 01"}};
  for (const Solve& s : solves) {
    Seconds(s.seconds);
    Press(0, 0);
    ASSERT_TRUE(board->isGameOver);
    EXPECT_NEAR(Timer::t, s.seconds, 0.05);
    EXPECT_NEAR(BestTime(1), s.best, 0.05) << "after a solve in " << s.seconds << " s";
    EXPECT_EQ(Text(timeTxt), s.timeText);
    EXPECT_EQ(Text(bestTimeTxt), s.bestText);
    // Starts the next round; after the last one it leaves a fresh level running for the immediate
    // press below.
    Click(*replay);
  }
  // Solved in the first frame after the start: timed as such, not with the last solve's time.
  Press(0, 0);
  ASSERT_TRUE(board->isGameOver);
  EXPECT_LT(Timer::t, 0.1f);
  EXPECT_LT(BestTime(1), 0.1f);
}

TEST_F(BoardTest, ADamagedBestTimeGivesWayToTheNextSolve) {
  struct Case {
    const char* what;
    std::function<void(engine::PrefStore&)> damage;
    float best;
  };
  const std::string key = "InvertLevel1_besttime";
  // The first four records are unusable and must yield to the new time of 2 seconds. A plain
  // comparison could keep some for good: -4 is below any real time, and NaN compares false with
  // everything. The last row is the counterpart, a valid 1.5 that the slower solve must not
  // overwrite.
  const Case cases[] = {
      {"not a number",
       [&](engine::PrefStore& s) { s.SetFloat(key, std::numeric_limits<float>::quiet_NaN()); }, 2},
      {"negative", [&](engine::PrefStore& s) { s.SetFloat(key, -4); }, 2},
      {"an int", [&](engine::PrefStore& s) { s.SetInt(key, 0); }, 2},
      {"a text", [&](engine::PrefStore& s) { s.SetString(key, "fast"); }, 2},
      {"a sound record", [&](engine::PrefStore& s) { s.SetFloat(key, 1.5f); }, 1.5f},
  };
  WriteGrid(1, {"1"});
  Load();
  Object* replay = OnGameOver("ReplayButton");
  ASSERT_NE(replay, nullptr);
  StartFromList(1);
  for (const Case& c : cases) {
    // The record is replaced while the level is running, so the board has to judge what the store
    // holds at the moment of solving. It also overwrites the time left by the case before.
    c.damage(*store_);
    Seconds(2);
    Press(0, 0);
    ASSERT_TRUE(board->isGameOver) << c.what;
    EXPECT_NEAR(BestTime(1), c.best, 0.05) << c.what;
    Click(*replay);
  }
}

TEST_F(BoardTest, ABoardThatCannotTellItsTwoStatesApartStartsNothing) {
  struct Case {
    const char* what;
    std::function<void(InvertBoard&)> spoil;
  };
  const Case cases[] = {
      {"no second picture", [](InvertBoard& b) { b.sprite2 = nullptr; }},
      {"no first picture", [](InvertBoard& b) { b.sprite1 = nullptr; }},
      {"the same picture twice", [](InvertBoard& b) { b.sprite2 = b.sprite1; }},
      {"no tile template", [](InvertBoard& b) { b.cellPrefab = nullptr; }},
  };
  WriteGrid(1, {"1"});
  for (const Case& c : cases) {
    // The scene is loaded anew for each case, so the field spoiled in the previous one does not
    // carry over.
    Load();
    engine::Log::ClearRecent();
    c.spoil(*board);
    ASSERT_NE(ListButton(1), nullptr);
    // Clicked directly, because StartFromList asserts that the level starts and here it must not.
    Click(*ListButton(1));
    EXPECT_TRUE(engine::Log::Contains("light-out board:")) << c.what;
    EXPECT_TRUE(listCanvas->activeSelf()) << c.what;
    EXPECT_FALSE(playingCanvas->activeSelf()) << c.what;
    EXPECT_FALSE(Session::current.isGameStart) << c.what;
    EXPECT_EQ(board->object().childCount(), 0) << c.what;
  }
}

TEST_F(BoardTest, ALevelOfOnlyHolesIsMalformedAndStartsNothing) {
  // A board of holes has nothing left to light, so it could never be played. Both a larger grid
  // and the smallest one must be turned down.
  for (const std::vector<std::string>& grid : {std::vector<std::string>{"00", "00"}, {"0"}}) {
    SCOPED_TRACE(grid.size());
    WriteGrid(1, grid);
    Load();
    engine::Log::ClearRecent();
    ASSERT_NE(ListButton(1), nullptr);
    Click(*ListButton(1));
    EXPECT_TRUE(
        engine::Log::Contains("level TextFiles/Invert/1 rejected: it has no tiles, only holes"));
    EXPECT_FALSE(Session::current.isGameStart);
    EXPECT_EQ(board->object().childCount(), 0);
    // The rejected level must not count as solved and open the next one.
    EXPECT_EQ(PlayerData::LoadPref("InvertLevel2", 0), 0);
  }
}

}  // namespace
}  // namespace lightouttest
