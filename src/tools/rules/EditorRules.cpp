// The level tools' rules, free of any scene.
#include "src/tools/rules/EditorRules.h"

#include <fmt/format.h>

#include "src/tools/rules/PressPlan.h"

namespace tools {
namespace {

bool IsMode(std::string_view levelname) {
  return levelname == kPatternFolder || levelname == kInvertFolder;
}

int ValueAt(const std::vector<std::vector<int>>& values, size_t row, size_t col) {
  // Short or missing rows read as 0, so callers may walk the full size of a level whatever its
  // table holds.
  if (row >= values.size() || col >= values[row].size()) return 0;
  return values[row][col];
}

// n / 100 rounded half up, for the non-negative n the star rule gives.
long long HundredthsRounded(long long n) {
  return (n + 50) / 100;
}

}  // namespace

// A number read from a file, or one outside the two level modes, stays as it is; a fresh cell in
// either mode starts at 1.
int StartingCellValue(std::string_view levelname, int no, bool isRead) {
  if (isRead || !IsMode(levelname)) return no;
  return 1;
}

int TappedCellValue(std::string_view levelname, int no, int clrNo) {
  // Light-out taps toggle: 1 becomes 0, and anything else becomes 1, so a stray digit such as 5
  // turns into a tile.
  if (levelname == kInvertFolder) return no == 1 ? 0 : 1;
  if (levelname == kPatternFolder) return clrNo;
  return no;
}

std::string CellPicture(int no) {
  return "Sprites/" + std::to_string(no);
}

// An empty string means the target is accepted; callers test for that and show any other text as
// the reason.
std::string LevelTargetRefusal(std::string_view folder, int no) {
  if (!IsMode(folder)) {
    return fmt::format("\"{}\" is not a level folder (PatternFlip or Invert)", folder);
  }
  if (no < 1) return fmt::format("level number {} is not a positive whole number", no);
  return "";
}

std::string AuthoringFile(std::string_view resourcesRoot, std::string_view folder, int no) {
  return fmt::format("{}/TextFiles/{}/{}.txt", resourcesRoot, folder, no);
}

std::string PicturePath(std::string_view filePath, std::string_view folderName,
                        std::string_view fileName) {
  return fmt::format("{}{}//{}.png", filePath, folderName, fileName);
}

StarLimits PatternStarLimits(int tiles) {
  // In hundredths of a second: 3 taps x 45 per tap, plus 400 for reading.
  long long three = HundredthsRounded(3LL * tiles * 45 + 400);
  // The looser limits are 1.6 and 2.5 times the already rounded first one. Four tiles give 940
  // hundredths, so 9 seconds, then 1440 gives 14 and 2250 gives 23.
  long long two = HundredthsRounded(three * 160);
  long long one = HundredthsRounded(three * 250);
  return {float(three), float(two), float(one)};
}

StarLimits LightOutStarLimits(long long presses) {
  return {float(presses * 2), float(presses * 3), float(presses * 5)};
}

LightOutVerdict JudgeLightOut(const std::vector<std::vector<int>>& values) {
  LightOutVerdict verdict;
  // The board starts every tile dark, whatever digit marks it: as a plan, every tile is a 1.
  std::vector<std::vector<int>> tiles = values;
  for (auto& row : tiles) {
    for (int& value : row) {
      value = value != 0 ? 1 : 0;
      verdict.tiles += value;
    }
  }
  // With no tiles there is nothing to plan, and the verdict goes back without being marked
  // solvable. WriteRefusal tells this case apart by the tile count.
  if (verdict.tiles == 0) return verdict;
  // Two states with goal 1: each tile is either dark or lit, and all should end lit.
  const PressPlan plan = PlanPresses(tiles, 2, 1);
  if (!plan.refusal.empty() || !plan.reachable) return verdict;
  verdict.solvable = true;
  verdict.presses = plan.total;
  verdict.fewest = plan.fewest;
  return verdict;
}

// The size is checked first, which bounds the loops, and digits come before the light-out verdict,
// so solving is tried only on a well-formed grid. An empty string means the level may be written.
std::string WriteRefusal(std::string_view folder, const LevelData& level) {
  if (level.rows < kLevelMinSize || level.rows > kLevelMaxSize || level.cols < kLevelMinSize ||
      level.cols > kLevelMaxSize) {
    return fmt::format("a {} x {} grid cannot be read as a level ({} to {} a side)", level.rows,
                       level.cols, kLevelMinSize, kLevelMaxSize);
  }
  for (int r = 0; r < level.rows; ++r) {
    for (int c = 0; c < level.cols; ++c) {
      int value = ValueAt(level.values, size_t(r), size_t(c));
      if (value < 0 || value > 9) {
        // Rows and columns are counted from 1 in the message, though the table counts from 0.
        return fmt::format("row {}, column {} holds {}, which is not one digit", r + 1, c + 1,
                           value);
      }
      if (folder == kPatternFolder && (value < kFirstColour || value > kLastColour)) {
        return fmt::format("row {}, column {} has no tile colour: pick one of {} to {}", r + 1,
                           c + 1, kFirstColour, kLastColour);
      }
    }
  }
  if (folder == kInvertFolder) {
    LightOutVerdict verdict = JudgeLightOut(level.values);
    if (verdict.tiles == 0) return "the grid has no tile to press";
    if (!verdict.solvable) return "no presses can light every tile of this grid";
  }
  return "";
}

}  // namespace tools
