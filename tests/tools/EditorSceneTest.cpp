// The level editor scene: cells, painting, writing, reading, picture requests and refusals.
#include "tests/tools/EditorScene.h"

#include <vector>

#include "src/board/levelfile/LevelFile.h"
#include "src/tools/rules/EditorRules.h"

namespace editortest {
namespace {

// Each case reloads the scene, so the cells of one mode cannot reach the next. The mode has to be
// known before the cells start, because their first value depends on it.
TEST_F(EditorScene, NewCellsStartAsOneInEitherModeAndKeepZeroWithoutOne) {
  struct ModeCase {
    std::string mode;
    int expected;
  };
  // The first entry names ModeCase so that the list's element type can be deduced; the others can
  // then be bare braces.
  for (const ModeCase& c : {ModeCase{"PatternFlip", 1}, {"Invert", 1}, {"", 0}}) {
    SCOPED_TRACE("mode \"" + c.mode + "\"");
    Reload();
    // Choose has no case for an empty mode: any name but "Invert" presses PatternButton, which
    // would set a mode.
    if (c.mode.empty()) {
      // No mode: the board is shown and laid out by hand.
      generator_->object().SetActive(true);
      generator_->GenerateGrid();
      Frames(1);
    } else {
      Choose(c.mode);
    }
    // The scene opens with a 2 x 2 grid. The assert ends the test here if cells are lacking,
    // before Cell(k) would throw.
    ASSERT_EQ(generator_->object().childCount(), 4);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(EditorCell(k).no, c.expected) << "cell " << k;
      EXPECT_EQ(PictureOf(k), "Sprites/" + std::to_string(c.expected)) << "cell " << k;
    }
  }
}

TEST_F(EditorScene, TheEditorAsksForNoAdvertSoNoBannerCoversItsButtons) {
  Choose("PatternFlip");
  // Waiting 120 frames also catches a request made some time after the editor opens, not just one
  // made at its start.
  Frames(120);
  EXPECT_TRUE(adverts_.loads.empty()) << adverts_.loads.size() << " advert requests";
  EXPECT_FALSE(adverts_.bannerVisible);
  EXPECT_FALSE(adverts_.initialised);
}

TEST_F(EditorScene, LightOutTapMakesEveryNonTileATileAndATileAHole) {
  Choose("Invert");
  // Only 1 counts as a tile here. 9 has no picture of its own in the scratch folder, yet a tap
  // must still turn it into 1 like any other non-tile.
  const int before[] = {0, 2, 9, 1};
  const int after[] = {1, 1, 1, 0};
  for (int k = 0; k < 4; ++k) EditorCell(k).no = before[k];
  // All four taps come before the first check, so a tap that also changed a neighbour would show
  // up in the results.
  for (int k = 0; k < 4; ++k) TapCell(k);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(EditorCell(k).no, after[k]) << "cell " << k;
    EXPECT_EQ(PictureOf(k), "Sprites/" + std::to_string(after[k])) << "cell " << k;
  }
}

TEST_F(EditorScene, PatternTapPaintsThePickedColourAndTheMarkFollowsIt) {
  Choose("PatternFlip");
  Press("Colour5");
  TapCell(1);
  EXPECT_EQ(EditorCell(1).no, 5);
  EXPECT_EQ(PictureOf(1), "Sprites/5");
  // The cell beside the tapped one keeps its starting 1: painting touches one cell, and picking a
  // colour touches none.
  EXPECT_EQ(EditorCell(0).no, 1);
  Object& mark = Find("Colours/Picked");
  EXPECT_TRUE(mark.activeSelf());
  // Both objects sit under Colours, so their x positions can be compared directly. The match is
  // exact, with no tolerance.
  EXPECT_EQ(mark.transform.position.x, Find("Colours/Colour5").transform.position.x);
}

TEST_F(EditorScene, AGridWrittenRightAfterItIsMadeListsItsCellsRowByRow) {
  Choose("PatternFlip");
  Press("ColsUp");  // 2 rows, 3 columns: rows and columns cannot be mistaken for each other
  // Each cell gets its own colour, k + 1, so any swap of order shows in the file. With 3 columns,
  // cell 3 is the first of the second row and must come out as the 4 that opens the second line.
  for (int k = 0; k < 6; ++k) {
    generator_->SelectClr(k + 1);
    TapCell(k);
  }
  ASSERT_TRUE(generator_->WriteTextFile("PatternFlip", 4));
  Frames(1);
  // Six tiles: 8.1 + 4 s -> 12, then 19.2 -> 19 and 30.
  EXPECT_EQ(testsupport::ReadBytes(LevelFile("PatternFlip", 4)),
            "ROWS 2\r\nCOLS 3\r\nSTARS 12/19/30\r\n1,2,3 \n4,5,6 \n");
  // The table is indexed by row first, then by column, in the same order as the lines of the file.
  EXPECT_EQ(generator_->levelArr, (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(Text("Status"), "Wrote PatternFlip/4");
}

TEST_F(EditorScene, ReadCellsKeepTheirValuesWhenTheyStartInEveryMode) {
  // The two zeros matter most: a cell that starts in a chosen mode normally becomes 1, and a cell
  // that was read must stay 0.
  WriteLevel("PatternFlip", 3, "ROWS 2\r\nCOLS 3\r\nSTARS 9/14/22\r\n0,2,7 \n5,0,3 \n");
  const std::vector<int> values = {0, 2, 7, 5, 0, 3};
  for (std::string mode : {"PatternFlip", "Invert", ""}) {
    SCOPED_TRACE("mode \"" + mode + "\"");
    Reload();
    // This must follow Reload, which clears the mode name. It is set directly because the empty
    // mode has no button.
    LevelEditorController::levelname = mode;
    generator_->object().SetActive(true);
    Frames(1);
    ASSERT_TRUE(generator_->ArrayRead("PatternFlip", 3));
    // The frames let the new cells start before they are checked, since starting is the step that
    // could overwrite a value just read.
    Frames(2);
    for (int k = 0; k < 6; ++k) {
      EXPECT_TRUE(EditorCell(k).isRead);
      EXPECT_EQ(EditorCell(k).no, values[size_t(k)]) << "cell " << k;
      EXPECT_EQ(PictureOf(k), "Sprites/" + std::to_string(values[size_t(k)])) << "cell " << k;
    }
    EXPECT_EQ(generator_->star2, 14);
  }
}

TEST_F(EditorScene, WriteThenReadGivesTheSameLevel) {
  struct RoundTrip {
    std::string mode;
    int rowsUp;
    int colsUp;
  };
  // From the 2 x 2 start these presses give 3 x 4 and 5 x 3 grids, so rows and columns differ in
  // both cases.
  for (const RoundTrip& c : {RoundTrip{"PatternFlip", 1, 2}, {"Invert", 3, 1}}) {
    SCOPED_TRACE(c.mode);
    Reload();
    Choose(c.mode);
    for (int i = 0; i < c.rowsUp; ++i) Press("RowsUp");
    for (int i = 0; i < c.colsUp; ++i) Press("ColsUp");
    const int cells = generator_->rows * generator_->cols;
    // Every second cell is tapped. In PatternFlip the colours run 1, 3, 5, 7, 2, 4 for cells 0 to
    // 10; in Invert the picked colour plays no part and the tapped tiles become holes.
    for (int k = 0; k < cells; k += 2) {
      generator_->SelectClr(k % 7 + 1);
      TapCell(k);
    }
    // The level is taken before NewGridButton wipes the painting, so the later comparison is with
    // what was written and not with what is left on the board.
    LevelData written = generator_->CurrentLevel(c.mode);
    ASSERT_TRUE(generator_->WriteTextFile(c.mode, 9)) << generator_->status;
    Press("NewGridButton");
    ASSERT_TRUE(generator_->ArrayRead(c.mode, 9));
    Frames(2);
    EXPECT_EQ(generator_->rows, written.rows);
    EXPECT_EQ(generator_->cols, written.cols);
    EXPECT_EQ(generator_->star1, written.star1);
    EXPECT_EQ(generator_->star2, written.star2);
    EXPECT_EQ(generator_->star3, written.star3);
    // Without this, star times of zero on both sides would pass the three comparisons above.
    EXPECT_GT(generator_->star1, 0);
    EXPECT_EQ(generator_->CellValues(), written.values);
  }
}

TEST_F(EditorScene, WritingAGridOfAnotherSizeResizesItsTable) {
  Choose("Invert");
  ASSERT_EQ(generator_->levelArr.size(), 2u);
  // The level has no STARS line, and the read must succeed without one.
  WriteLevel("Invert", 2, "ROWS 5\nCOLS 3\n1,1,1\n1,0,1\n1,1,1\n1,0,1\n1,1,1\n");
  ASSERT_TRUE(generator_->ArrayRead("Invert", 2));
  Frames(2);
  ASSERT_TRUE(generator_->WriteTextFile("Invert", 3)) << generator_->status;
  ASSERT_EQ(generator_->levelArr.size(), 5u);
  // Row index 4 does not exist in the two-row table the editor started with, so this holds only if
  // the table grew with the grid.
  EXPECT_EQ(generator_->levelArr[4], (std::vector<int>{1, 1, 1}));
  LevelReadResult back = ParseLevelText(testsupport::ReadBytes(LevelFile("Invert", 3)));
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.level.values, generator_->levelArr);
}

TEST_F(EditorScene, AReadWritesNoPictureAndAPictureGoesWhereItIsAskedFor) {
  Choose("PatternFlip");
  WriteLevel("PatternFlip", 3, "ROWS 2\nCOLS 2\nSTARS 9/14/23\n1,2\n3,4\n");
  // Reading shows the level and leaves its picture (a shipped one, say) alone.
  ASSERT_TRUE(generator_->ArrayRead("PatternFlip", 3));
  // Checked before any frame passes, because a pending request is cleared once frames run, as the
  // end of this test shows.
  EXPECT_FALSE(capture_->takeHiResShot);
  Frames(2);
  EXPECT_FALSE(engine::Log::Contains("My cam : ScreenshotCamera"));
  EXPECT_EQ(generator_->status, "Read PatternFlip/3");
  // The call only records the request: flag, path and size. The capture itself is tried in the
  // frames that follow.
  generator_->LockScreenshot("PatternFlip", "8");
  EXPECT_TRUE(capture_->takeHiResShot);
  EXPECT_EQ(capture_->path, root_.string() + "/Sprites/PatternFlip//8.png");
  EXPECT_EQ(capture_->resWidth, 512);
  EXPECT_EQ(capture_->resHeight, 512);
  Frames(2);
  EXPECT_FALSE(capture_->takeHiResShot);
  EXPECT_TRUE(engine::Log::Contains("My cam : ScreenshotCamera"));
  // This backend draws nothing off screen: the failure is said, not passed off as a picture.
  EXPECT_FALSE(engine::Log::Contains("Took screenshot to:"));
  EXPECT_TRUE(generator_->statusIsError);
  EXPECT_FALSE(fs::exists(root_ / "Sprites" / "PatternFlip" / "8.png"));
}

TEST_F(EditorScene, BadFolderNamesAndNumbersAreRefusedAndWriteNothing) {
  Choose("PatternFlip");
  // Written before the file list is taken, so that it belongs to the expected set.
  WriteLevel("PatternFlip", 1, "ROWS 2\nCOLS 2\n1,1\n1,1\n");
  struct Target {
    std::string folder;
    int no;
  };
  // Each target has one wrong part: a folder that climbs out, a real folder that is no mode, an
  // empty name, or a number below 1.
  const Target targets[] = {{"../../etc", 1}, {"PatternFlip/../..", 1}, {"Sprites", 1},
                            {"", 1},          {"PatternFlip", 0},       {"Invert", -2}};
  std::set<std::string> before = AllFiles();
  for (const Target& t : targets) {
    SCOPED_TRACE("\"" + t.folder + "\" " + std::to_string(t.no));
    EXPECT_FALSE(generator_->WriteTextFile(t.folder, t.no));
    EXPECT_TRUE(generator_->statusIsError);
    // rfind with position 0 can match only at the start of the text, so this is a prefix test.
    EXPECT_EQ(generator_->status.rfind("Not written: ", 0), 0u) << generator_->status;
    EXPECT_FALSE(generator_->ArrayRead(t.folder, t.no));
    EXPECT_EQ(generator_->status.rfind("Not read: ", 0), 0u) << generator_->status;
    generator_->LockScreenshot(t.folder, std::to_string(t.no));
    EXPECT_FALSE(capture_->takeHiResShot);
  }
  // Here the folder is good and the picture's name tries to climb out of it.
  generator_->LockScreenshot("PatternFlip", "../1");
  EXPECT_FALSE(capture_->takeHiResShot);
  Frames(2);
  EXPECT_EQ(AllFiles(), before);
  EXPECT_EQ(generator_->object().childCount(), 4);
}

TEST_F(EditorScene, AGridTheGameWouldRejectIsNotWrittenAndTheReasonIsShown) {
  Choose("PatternFlip");
  // Cell 2 in a grid of 2 columns has row index 1 and column index 0, which the message counts
  // from one as row 2, column 1.
  EditorCell(2).no = 0;  // as a read of a file with a blank would leave it
  Press("WriteButton");
  Frames(1);
  EXPECT_EQ(Text("Status"), "Not written: row 2, column 1 has no tile colour: pick one of 1 to 7");
  EXPECT_FALSE(fs::exists(LevelFile("PatternFlip", 1)));

  Reload();
  Choose("Invert");
  // Each cell starts as a tile, so one tap on each leaves nothing but holes.
  for (int k = 0; k < 4; ++k) TapCell(k);
  Frames(1);
  EXPECT_EQ(Text("Info"), "No tiles: tap a cell to make one");
  Press("WriteButton");
  Frames(1);
  EXPECT_EQ(Text("Status"), "Not written: the grid has no tile to press");
  EXPECT_FALSE(fs::exists(LevelFile("Invert", 1)));
}

TEST_F(EditorScene, TheInfoLineFollowsThePaintingLive) {
  Choose("Invert");
  Press("RowsUp");
  Press("ColsUp");
  Frames(1);
  // A full 3 x 3: the four corners and the centre.
  EXPECT_EQ(Text("Info"), "Solvable in 5 presses  ·  stars at 10 / 15 / 25 s");
  // Cells are numbered row by row, so in a 3 x 3 grid the corners are 0, 2, 6 and 8.
  for (int corner : {0, 2, 6, 8}) TapCell(corner);
  Frames(1);
  // A plus: its centre alone.
  EXPECT_EQ(Text("Info"), "Solvable in 1 press  ·  stars at 2 / 3 / 5 s");

  Reload();
  Choose("PatternFlip");
  // Ten steps take the grid from 2 rows to 12, the largest size; with 2 columns that makes 24
  // tiles.
  for (int i = 0; i < 10; ++i) Press("RowsUp");
  Frames(1);
  EXPECT_EQ(generator_->rows, tools::kEditorMaxSize);
  // 24 tiles: 32.4 + 4 -> 36, then 57.6 -> 58 and 90.
  EXPECT_EQ(Text("Info"), "24 tiles  ·  stars at 36 / 58 / 90 s");
}

TEST_F(EditorScene, AMissingOrDamagedLevelLeavesTheGridAsItWas) {
  Choose("PatternFlip");
  // A fresh grid would hold 1 in this cell, so the painted 4 tells an untouched grid from a
  // rebuilt one.
  Press("Colour4");
  TapCell(3);
  WriteLevel("PatternFlip", 2, "ROWS 2\nCOLS x\n1,1\n1,1\n");
  // Level 2 is the damaged file above and level 7 was never written; both must fail in the same
  // way.
  for (int no : {2, 7}) {
    EXPECT_FALSE(generator_->ArrayRead("PatternFlip", no));
    EXPECT_TRUE(generator_->statusIsError);
    EXPECT_EQ(generator_->status.rfind("Not read: ", 0), 0u) << generator_->status;
    Frames(2);
    EXPECT_EQ(generator_->object().childCount(), 4);
    EXPECT_EQ(EditorCell(3).no, 4);
    EXPECT_FALSE(capture_->takeHiResShot);
  }
}

TEST_F(EditorScene, ANewGridReplacesTheOldCells) {
  Choose("PatternFlip");
  Press("Colour6");
  TapCell(0);
  // Pressed twice in a row, so old cells left behind would raise the count of children above 4.
  Press("NewGridButton");
  Press("NewGridButton");
  Frames(1);
  EXPECT_EQ(generator_->object().childCount(), 4);
  EXPECT_EQ(EditorCell(0).no, 1);
}

TEST_F(EditorScene, TheModeScreenComesBackWithTheGridKept) {
  Choose("Invert");
  EXPECT_FALSE(Find("ModeCanvas").activeSelf());
  EXPECT_TRUE(Find("EditorCanvas").activeSelf());
  EXPECT_EQ(Text("EditorTitle"), "Light-out level");
  // activeInHierarchy also takes the parents into account, so it tells whether the object is
  // really shown and not just switched on itself.
  EXPECT_TRUE(Find("LightOutHint").activeInHierarchy());
  EXPECT_FALSE(Find("Colours").activeInHierarchy());
  Press("ModesButton");
  EXPECT_TRUE(Find("ModeCanvas").activeSelf());
  EXPECT_FALSE(generator_->object().activeSelf());
  // Picking the other mode from the same scene, without a reload, must swap the title and the
  // tools.
  Choose("PatternFlip");
  EXPECT_EQ(Text("EditorTitle"), "Pattern level");
  EXPECT_TRUE(Find("Colours").activeInHierarchy());
}

}  // namespace
}  // namespace editortest
