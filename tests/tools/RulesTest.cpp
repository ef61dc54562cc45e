// The level tools' rules: cell values, level targets, picture paths, star limits, refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "src/board/levelfile/LevelFile.h"
#include "src/tools/rules/EditorRules.h"

namespace {

namespace fs = std::filesystem;
using tools::kInvertFolder;
using tools::kPatternFolder;

struct CellCase {
  std::string_view mode;
  int no;
  bool isRead;
  int expected;
};

// The read flag outranks the mode: a read cell keeps its number, even a 0. An unread cell becomes
// 1 in the two level modes whatever it held, so 4 turns into 1, and any other mode name leaves it
// unchanged.
TEST(EditorCellRule, StartingValueByModeAndOrigin) {
  const CellCase cases[] = {
      {kPatternFolder, 0, false, 1},
      {kInvertFolder, 0, false, 1},
      {kPatternFolder, 4, false, 1},
      {"", 0, false, 0},
      {"", 5, false, 5},
      {"ColorFlip", 0, false, 0},
      {kInvertFolder, 0, true, 0},
      {kPatternFolder, 6, true, 6},
      {"", 3, true, 3},
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(tools::StartingCellValue(c.mode, c.no, c.isRead), c.expected)
        << "mode \"" << c.mode << "\" no " << c.no << (c.isRead ? " read" : "");
  }
}

// In light-out only a 1 turns into 0 and every other number, even 9 or -1, becomes 1, with the
// picked colour ignored. In pattern mode the picked colour simply replaces the value, 0 included.
// With no mode a tap changes nothing.
TEST(EditorCellRule, TapToggleInLightOutPaintsInPattern) {
  struct TapCase {
    std::string_view mode;
    int no;
    int clrNo;
    int expected;
  };
  const TapCase cases[] = {
      {kInvertFolder, 1, 4, 0},  {kInvertFolder, 0, 4, 1},
      {kInvertFolder, 2, 0, 1},  {kInvertFolder, 9, 0, 1},
      {kInvertFolder, -1, 0, 1}, {kPatternFolder, 1, 5, 5},
      {kPatternFolder, 7, 0, 0}, {"", 3, 5, 3},
  };
  for (const TapCase& c : cases) {
    EXPECT_EQ(tools::TappedCellValue(c.mode, c.no, c.clrNo), c.expected)
        << "mode \"" << c.mode << "\" no " << c.no << " colour " << c.clrNo;
  }
}

TEST(EditorPaths, PictureAndLevelFiles) {
  // The doubled slash is part of the expected path: the scene's picture request is compared with
  // the same form.
  EXPECT_EQ(tools::PicturePath("/out/", "PatternFlip", "7"), "/out/PatternFlip//7.png");
  EXPECT_EQ(tools::AuthoringFile("/res", "Invert", 12), "/res/TextFiles/Invert/12.txt");
  EXPECT_EQ(tools::CellPicture(0), "Sprites/0");
}

// The folder must match one of the two names exactly, so different case, a trailing space or an
// added path step is refused, and the number must be at least 1.
TEST(EditorPaths, OnlyTheTwoLevelFoldersAndPositiveNumbersAreTargets) {
  struct TargetCase {
    std::string folder;
    int no;
    bool accepted;
  };
  const TargetCase cases[] = {
      {"PatternFlip", 1, true}, {"Invert", 250, true},        {"PatternFlip", 0, false},
      {"Invert", -3, false},    {"patternflip", 1, false},    {"ColorFlip", 1, false},
      {"", 1, false},           {"../../etc", 1, false},      {"PatternFlip/..", 1, false},
      {"/tmp", 1, false},       {"Invert/../../x", 2, false}, {"PatternFlip ", 1, false},
  };
  for (const TargetCase& c : cases) {
    EXPECT_EQ(tools::LevelTargetRefusal(c.folder, c.no).empty(), c.accepted)
        << "\"" << c.folder << "\" " << c.no;
  }
}

// Reads 1.txt, 2.txt and so on until a number has no file, so the level numbered n sits at index n
// - 1.
std::vector<LevelData> ShippedLevels(const std::string& folder) {
  std::vector<LevelData> levels;
  fs::path dir = fs::path(QUILTRA_RESOURCES) / "TextFiles" / folder;
  for (int n = 1;; ++n) {
    // Binary mode hands the parser the line ends exactly as they are stored.
    std::ifstream in(dir / (std::to_string(n) + ".txt"), std::ios::binary);
    if (!in) break;
    std::stringstream text;
    text << in.rdbuf();
    LevelReadResult read = ParseLevelText(text.str());
    // An ASSERT cannot be used in a function that returns a value, so a bad file is reported here
    // and the loop carries on.
    EXPECT_TRUE(read.ok) << folder << "/" << n << ": " << read.error;
    levels.push_back(read.level);
  }
  return levels;
}

void ExpectSameLimits(const tools::StarLimits& derived, const LevelData& level, size_t n) {
  EXPECT_EQ(derived.star1, level.star1) << "level " << n;
  EXPECT_EQ(derived.star2, level.star2) << "level " << n;
  EXPECT_EQ(derived.star3, level.star3) << "level " << n;
}

TEST(EditorStars, PatternLimitsAreTheShippedLevelsOwn) {
  std::vector<LevelData> levels = ShippedLevels("PatternFlip");
  // With an empty list the loop would check nothing and the test would still pass.
  ASSERT_GT(levels.size(), 10u);
  for (size_t i = 0; i < levels.size(); ++i) {
    // In a pattern level every cell is a tile, so the tile count is simply rows times columns.
    ExpectSameLimits(tools::PatternStarLimits(levels[i].rows * levels[i].cols), levels[i], i + 1);
  }
}

TEST(EditorStars, LightOutLimitsFollowTheFewestPresses) {
  std::vector<LevelData> levels = ShippedLevels("Invert");
  ASSERT_GT(levels.size(), 10u);
  for (size_t i = 0; i < levels.size(); ++i) {
    tools::LightOutVerdict verdict = tools::JudgeLightOut(levels[i].values);
    // The limits are worked out from the number of presses, so the level must be solvable before
    // that number is used.
    ASSERT_TRUE(verdict.solvable) << "level " << i + 1;
    ExpectSameLimits(tools::LightOutStarLimits(verdict.presses), levels[i], i + 1);
  }
}

TEST(EditorStars, HalvesRoundUp) {
  // 2 tiles: 2.7 + 4 = 6.7 -> 7; 7 x 1.6 = 11.2 -> 11; 7 x 2.5 = 17.5 -> 18.
  tools::StarLimits two = tools::PatternStarLimits(2);
  EXPECT_EQ(two.star1, 7);
  EXPECT_EQ(two.star2, 11);
  // The third limit is taken from the rounded first one: 7 x 2.5 = 17.5 gives 18, whereas 6.7 x
  // 2.5 = 16.75 would give 17.
  EXPECT_EQ(two.star3, 18);
}

TEST(EditorLightOut, VerdictCountsTilesAndPresses) {
  struct VerdictCase {
    std::vector<std::vector<int>> values;
    int tiles;
    bool solvable;
    long long presses;
  };
  const VerdictCase cases[] = {
      {{{1}}, 1, true, 1},
      {{{0, 0}, {0, 0}}, 0, false, 0},
      // Every tile of a 2 x 2 lights three: only all four presses light all four.
      {{{1, 1}, {1, 1}}, 4, true, 4},
      // A plus: its centre alone lights it.
      {{{0, 1, 0}, {1, 1, 1}, {0, 1, 0}}, 5, true, 1},
      // Holes part two tiles: each needs its own press. Any digit but 0 is a tile.
      {{{1, 0, 7}}, 2, true, 2},
  };
  for (const VerdictCase& c : cases) {
    tools::LightOutVerdict v = tools::JudgeLightOut(c.values);
    EXPECT_EQ(v.tiles, c.tiles);
    EXPECT_EQ(v.solvable, c.solvable);
    // The number of presses is compared only for solvable grids. The grid of holes counts as
    // unsolvable here, since it has no tile to press.
    if (c.solvable) {
      EXPECT_EQ(v.presses, c.presses);
      EXPECT_TRUE(v.fewest);
    }
  }
}

LevelData Grid(int rows, int cols, int value) {
  LevelData level;
  level.rows = rows;
  level.cols = cols;
  // A negative size turned into size_t would become enormous, so it is raised to 0 first. The rows
  // and cols fields keep the number as given, so the refusal still sees it.
  level.values.assign(size_t(std::max(rows, 0)),
                      std::vector<int>(size_t(std::max(cols, 0)), value));
  return level;
}

TEST(EditorRefusal, WhatTheGameWouldNotTake) {
  struct RefusalCase {
    std::string_view folder;
    LevelData level;
    std::string reason;  // a fragment of the refusal, or "" when the level is taken
  };
  // Indexes count from zero and the refusal from one, so values[1][2] is reported as row 2, column
  // 3.
  LevelData unpainted = Grid(3, 3, 2);
  unpainted.values[1][2] = 0;
  // 8 is the first number past the colours 1 to 7.
  LevelData eight = Grid(2, 2, 1);
  eight.values[0][1] = 8;
  // Light-out takes any single digit, so it needs a two-digit number to be refused for its value.
  LevelData twelve = Grid(2, 2, 1);
  twelve.values[1][1] = 12;
  const RefusalCase cases[] = {
      {kPatternFolder, Grid(4, 4, 3), ""},
      {kInvertFolder, Grid(5, 5, 1), ""},
      {kPatternFolder, unpainted, "row 2, column 3 has no tile colour"},
      {kPatternFolder, eight, "row 1, column 2 has no tile colour"},
      {kInvertFolder, twelve, "not one digit"},
      {kInvertFolder, Grid(3, 3, 0), "no tile"},
      {kPatternFolder, Grid(0, 4, 1), "cannot be read"},
      {kInvertFolder, Grid(65, 2, 1), "cannot be read"},
  };
  for (const RefusalCase& c : cases) {
    std::string why = tools::WriteRefusal(c.folder, c.level);
    if (c.reason.empty()) {
      EXPECT_EQ(why, "") << c.folder;
    } else {
      // Only a fragment is looked for, so the rest of the message can be reworded without breaking
      // the test.
      EXPECT_NE(why.find(c.reason), std::string::npos) << c.folder << ": " << why;
    }
  }
}

}  // namespace
