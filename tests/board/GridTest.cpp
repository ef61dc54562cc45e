// Building the board: sizes and pitch, tile and arrow placement, the random start, the level
// reader's table, and starts that must build nothing.
#include <algorithm>
#include <fstream>
#include <set>

#include "tests/board/BoardScene.h"

using namespace boardtest;

namespace {

struct Layout {
  const char* name;
  std::string mode;
  int number;
  int rows, cols;
  float side, pitch;
};

// The world width a tile face is drawn at: its picture's width times its scale.
float FaceWidth(const Object& face) {
  return face.Get<engine::Image>()->DrawSize().x * face.transform.scale.x;
}

}  // namespace

TEST_F(BoardTest, PitchAndPlacementFollowTheBoardSize) {
  const Layout layouts[] = {
      // The square (two units a tile, at most the largest side) less, on each side, the backing's
      // margin (0.42), where the arrows sit.
      {"free 4", "ColorFlip", 4, 4, 4, 8, (8 - 0.84f) / 4},
      {"free 12", "ColorFlip", 12, 12, 12, 9.55f, (9.55f - 0.84f) / 12},
      {"picture 3 x 3", "PatternFlip", 1, 3, 3, 6, (6 - 0.84f) / 3},
      {"picture 3 x 5", "PatternFlip", 2, 3, 5, 9.55f, (9.55f - 0.84f) / 5},
  };
  boardAt = engine::Vec2{0.5f, -1};
  Load("ColorFlip");
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    board->StartGame(l.mode, l.number);
    Frames(1);
    EXPECT_EQ(board->rows, l.rows);
    EXPECT_EQ(board->cols, l.cols);
    EXPECT_FLOAT_EQ(board->gridSize.x, l.side);
    EXPECT_FLOAT_EQ(board->cellSize.x, l.pitch);
    EXPECT_FLOAT_EQ(board->cellSize.y, l.pitch) << "rows take the columns' pitch";
    // The template's face is scaled to one pitch wide, and so is every clone's.
    EXPECT_FLOAT_EQ(FaceWidth(*board->cellObject), l.pitch);
    ASSERT_EQ(board->flipCells.size(), size_t(l.rows * l.cols));
    ASSERT_EQ(board->cellGrid.size(), size_t(l.rows * l.cols));
    for (int r = 0; r < l.rows; ++r) {
      for (int c = 0; c < l.cols; ++c) {
        FlipCell* cell = Tile(c, r);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->index, (CubeIndex{c, r}));
        EXPECT_EQ((board->gridUnitArray[size_t(r)][size_t(c)].get()), &cell->object());
        EXPECT_EQ(cell->object().name, "Cell" + (CubeIndex{c, r}).ToString());
        EXPECT_FLOAT_EQ(FaceWidth(cell->object()), l.pitch);
        // Columns stand about the board's centre; rows fill the square of the longer side from
        // its bottom.
        engine::Vec2 at = cell->object().WorldPosition();
        const int across = std::max(l.rows, l.cols);
        EXPECT_NEAR(at.x, 0.5f + (c - (l.cols - 1) / 2.f) * l.pitch, 1e-4);
        EXPECT_NEAR(at.y, -1.f + (r - (across - 1) / 2.f) * l.pitch, 1e-4);
      }
    }
    // Creation order: row 0 first, left to right.
    EXPECT_EQ(board->flipCells.front()->index, (CubeIndex{0, 0}));
    EXPECT_EQ(board->flipCells[1]->index, (CubeIndex{1, 0}));
    EXPECT_EQ(board->flipCells.back()->index, (CubeIndex{l.cols - 1, l.rows - 1}));
  }
}

TEST_F(BoardTest, ArrowRingOfASquareBoardAndOfAThreeByFiveBoard) {
  Load("ColorFlip");
  board->StartGame("ColorFlip", 4);
  Frames(1);
  EXPECT_EQ(board->verticalArrow.size(), 8u);
  EXPECT_EQ(board->horizontalArrow.size(), 8u);
  // Corners get nothing: 16 tiles and 16 arrows are the board's only children.
  EXPECT_EQ(Find("Board")->childCount(), 32);
  EXPECT_EQ(Find("Board/Cell[-1,-1]"), nullptr);
  const std::pair<const char*, float> rotations[] = {
      {"[0,-1]", 90}, {"[-1,0]", 0}, {"[4,3]", 180}, {"[3,4]", -90}};
  for (const auto& [key, degrees] : rotations) {
    SCOPED_TRACE(key);
    Object* arrow = Find(std::string("Board/Cell") + key);
    ASSERT_NE(arrow, nullptr);
    EXPECT_FLOAT_EQ(arrow->transform.rotation, degrees);
    EXPECT_FALSE(arrow->activeSelf()) << "arrows wait for the line powers";
    EXPECT_TRUE(arrow->Get<FlipCell>()->isArrowType);
  }

  board->StartGame("PatternFlip", 2);  // 3 rows, 5 columns
  Frames(1);
  std::set<std::string> vertical, horizontal;
  for (const auto& [key, arrow] : board->verticalArrow) vertical.insert(key);
  for (const auto& [key, arrow] : board->horizontalArrow) horizontal.insert(key);
  EXPECT_EQ(vertical, (std::set<std::string>{"[0,-1]", "[1,-1]", "[2,-1]", "[3,-1]", "[4,-1]",
                                             "[0,3]", "[1,3]", "[2,3]"}));
  EXPECT_EQ(horizontal,
            (std::set<std::string>{"[-1,0]", "[-1,1]", "[-1,2]", "[5,0]", "[5,1]", "[5,2]"}));
  // The top row's arrows past column 2 are built but belong to no map.
  ASSERT_NE(Find("Board/Cell[4,3]"), nullptr);
  EXPECT_EQ(Find("Board/Cell[4,3]")->childCount(), 0);
}

TEST_F(BoardTest, EveryTileAndTargetColourLiesOnTheCycle) {
  Load("ColorFlip");
  std::set<int> seen, targets;
  for (int game = 0; game < 6; ++game) {
    controller->SelectGridSize(12);
    Frames(1);
    targets.insert(board->targetColor);
    for (const auto& cell : board->flipCells) {
      seen.insert(cell->currentcolor);
      EXPECT_EQ(cell->targetcolor, board->targetColor);
      EXPECT_EQ(cell->object().Get<engine::Image>()->picture,
                board->colors[size_t(cell->currentcolor)]);
    }
  }
  // 864 draws: every colour 1 .. 7 appears, the blank never.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(targets.count(0), 0u);
  EXPECT_LE(*targets.rbegin(), 7);
  EXPECT_EQ(Find("TargetColor")->Get<engine::Image>()->picture,
            board->colors[size_t(board->targetColor)]);
  EXPECT_TRUE(Find("TargetColor")->activeSelf());
  EXPECT_FALSE(Find("TargetPattern")->activeSelf());
  EXPECT_EQ(LabelAt("PlayingCanvas/Goal")->text, "Goal");
}

TEST_F(BoardTest, TheColourCycleUnderTheGoalShowsTheFacesATileStepsThrough) {
  for (const char* mode : {"ColorFlip", "PatternFlip"}) {
    SCOPED_TRACE(mode);
    Load(mode);
    board->StartGame(mode, mode == std::string("ColorFlip") ? 4 : 1);
    Frames(1);
    ASSERT_TRUE(Find("ColourCycle")->activeInHierarchy());
    FlipCell& tile = *Tile(1, 1);
    engine::Image& face = *tile.object().Get<engine::Image>();
    // From the first face, each tap shows the next face of the row, and after the last the first
    // again, as the faded face at the row's end says.
    tile.currentcolor = 1;
    board->ShowColor(tile, 1);
    const int faces = ColourCount() - 1;
    for (int step = 1; step <= faces; ++step) {
      SCOPED_TRACE(step);
      const std::string shown = step < faces ? "Face" + std::to_string(step + 1) : "Again";
      ASSERT_NE(Find("ColourCycle/Face" + std::to_string(step)), nullptr);
      EXPECT_EQ(Find("ColourCycle/Face" + std::to_string(step))->Get<engine::Image>()->picture,
                face.picture);
      Tap(tile);
      Seconds(0.1f);
      EXPECT_EQ(Find("ColourCycle/" + shown)->Get<engine::Image>()->picture, face.picture);
    }
    EXPECT_EQ(Find("ColourCycle/Face" + std::to_string(faces + 1)), nullptr);
    EXPECT_EQ(tile.currentcolor, 1);
  }
}

TEST_F(BoardTest, PictureLevelTargetsComeFromTheFileWithItsFirstRowOnTop) {
  Load("PatternFlip");
  board->StartGame("PatternFlip", 1);
  Frames(1);
  const int expected[3][3] = {{7, 1, 2}, {4, 5, 6}, {1, 2, 3}};  // board row 0 at the bottom
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Tile(c, r)->targetcolor, expected[r][c]) << c << "," << r;
  }
  EXPECT_FLOAT_EQ(board->star1, 20);
  EXPECT_FLOAT_EQ(board->star2, 35);
  EXPECT_FLOAT_EQ(board->star3, 50);
  EXPECT_EQ(Session::current.currentLevelNo, 1);
  EXPECT_EQ(LabelAt("PlayingCanvas/LevelText")->text, "Level 1");
  EXPECT_FALSE(Find("TargetColor")->activeSelf());
  EXPECT_TRUE(Find("TargetPattern")->activeSelf());
  EXPECT_EQ(Find("TargetPattern")->Get<TargetPattern>()->levelNo, 1);
  EXPECT_TRUE(timer->isTimer);
  EXPECT_TRUE(Session::current.isGameStart);
}

TEST_F(BoardTest, ARestartLeavesOnlyTheNewTilesInTheMaps) {
  Load("PatternFlip");
  board->StartGame("PatternFlip", 1);
  Frames(1);
  Handle<FlipCell> old = Tile(0, 0);
  board->StartGame("PatternFlip", 1);
  Frames(1);
  EXPECT_FALSE(old) << "the old tiles are gone";
  ASSERT_NE(Tile(0, 0), nullptr);
  EXPECT_EQ(Tile(0, 0), board->flipCells.front().get());
  EXPECT_EQ(board->flipCells.size(), 9u);
  EXPECT_EQ(Find("Board")->childCount(), 9 + 12);
}

TEST_F(BoardTest, AMissingOrUnusableLevelBuildsNothingAndLeavesTheClockAlone) {
  Load("PatternFlip");
  const std::pair<int, const char*> failures[] = {
      {7, "level TextFiles/PatternFlip/7 not found"},
      {4,
       "level TextFiles/PatternFlip/4 rejected: value 9 on value row 1, column 2 is past the 8 "
       "colours"},
      {8,
       "level TextFiles/PatternFlip/8 rejected: value row 2, column 1 targets colour 0, which no "
       "tap reaches"},
      // The reader fills a short row with 0.
      {9,
       "level TextFiles/PatternFlip/9 rejected: value row 2, column 2 targets colour 0, which no "
       "tap reaches"},
  };
  for (const auto& [level, line] : failures) {
    SCOPED_TRACE(level);
    board->StartGame("PatternFlip", 1);
    Frames(1);
    SolveAt(12);
    std::vector<engine::Vec2> spots;
    for (const auto& cell : board->flipCells)
      spots.push_back(engine_->camera().WorldToScreen(cell->object().WorldPosition()));
    Session::current.isGameStart = false;
    board->StartGame("PatternFlip", level);
    Frames(1);
    // Where a solved tile stood and no button of the list now shown lies.
    auto free = std::find_if(spots.begin(), spots.end(), [&](engine::Vec2 p) {
      engine::Component* target = engine_->ScreenTargetAt(p);
      return !target || !target->Pressable();
    });
    ASSERT_NE(free, spots.end());
    const engine::Vec2 spot = *free;
    engine_->PointerDown(spot);
    engine_->PointerUp(spot);
    Seconds(0.2f);
    EXPECT_EQ(Logged(line), 1);
    EXPECT_FALSE(board->isFileLoaded);
    // The solved tiles of the last level are gone: they cannot complete this one.
    EXPECT_TRUE(board->flipCells.empty());
    EXPECT_EQ(Find("Board")->childCount(), 0);
    EXPECT_FALSE(timer->isTimer);
    EXPECT_FALSE(Session::current.isGameStart);
    EXPECT_EQ(PlayerData::LoadPref("FlipLevel" + std::to_string(level + 1), 0), 0);
  }
}

TEST_F(BoardTest, CubeIndexArithmeticAndText) {
  CubeIndex a{3, 0}, b{-1, 2};
  EXPECT_EQ(a + b, (CubeIndex{2, 2}));
  EXPECT_EQ(a - b, (CubeIndex{4, -2}));
  EXPECT_TRUE(a != b);
  EXPECT_EQ(a.ToString(), "[3,0]");
  EXPECT_EQ(b.ToString(), "[-1,2]");
}

TEST_F(BoardTest, ABoardTallerThanWideStaysInItsSquareCentredAcross) {
  std::ofstream(LevelFolder() / "TextFiles" / "PatternFlip" / "9.txt")
      << "ROWS 5\nCOLS 3\nSTARS 10/20/30\n1,2,3\n1,2,3\n1,2,3\n1,2,3\n1,2,3\n";
  boardAt = engine::Vec2{0.5f, -1};
  Load("PatternFlip");
  board->StartGame("PatternFlip", 9);
  Frames(1);
  ASSERT_EQ(board->rows, 5);
  ASSERT_EQ(board->cols, 3);
  const float pitch = (9.55f - 0.84f) / 5;
  EXPECT_FLOAT_EQ(board->cellSize.x, pitch);
  EXPECT_FLOAT_EQ(board->cellSize.y, pitch);
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 3; ++c) {
      engine::Vec2 at = Tile(c, r)->object().WorldPosition();
      // The middle column stands on the board's centre line; the rows stand about it too.
      EXPECT_NEAR(at.x, 0.5f + (c - 1) * pitch, 1e-4);
      EXPECT_NEAR(at.y, -1.f + (r - 2) * pitch, 1e-4);
    }
  }
}
