// Writes a level the way the level tools always have, so files from either source read the same.
#include <fmt/format.h>

#include <cmath>

#include "engine/log/Log.h"
#include "src/board/levelfile/LevelFile.h"

namespace {

// Turns a LevelData into level text: the three header lines, then one line for each row. Both the
// warning pass and the writing pass go by rows and cols, not by the size of the table, and take
// each cell through ValueAt, which gives 0 where the table is too short. Warnings never stop the
// writing.
int ValueAt(const LevelData& level, int row, int col) {
  if (row >= static_cast<int>(level.values.size())) return 0;
  const std::vector<int>& line = level.values[static_cast<size_t>(row)];
  return col < static_cast<int>(line.size()) ? line[static_cast<size_t>(col)] : 0;
}

bool SizeReadable(int size) {
  return size >= kLevelMinSize && size <= kLevelMaxSize;
}

// The writer keeps whatever the editor holds, but a file that would not read back as written
// should not go unnoticed.
void WarnIfUnreadable(const LevelData& level) {
  if (!SizeReadable(level.rows) || !SizeReadable(level.cols)) {
    engine::Log::Warning(fmt::format(
        "level writer: size {} x {} is outside {} to {}; the reader will reject this level",
        level.rows, level.cols, kLevelMinSize, kLevelMaxSize));
  }
  for (float limit : {level.star1, level.star2, level.star3}) {
    if (!std::isfinite(limit)) {
      engine::Log::Warning(fmt::format(
          "level writer: star limit {} is not a finite number; the reader will reject this level",
          FormatStarLimit(limit)));
      // One bad limit is enough for the reader to refuse the level, so the others need no warning.
      break;
    }
  }
  for (int r = 0; r < level.rows; ++r) {
    for (int c = 0; c < level.cols; ++c) {
      const int value = ValueAt(level, r, c);
      // The reader takes only a value's first character: 13 would come back as 1, and -1 would be
      // refused for its '-'.
      if (value < 0 || value > 9) {
        engine::Log::Warning(fmt::format(
            "level writer: value {} at row {}, column {} is not a single digit; it will not read "
            "back as written",
            value, r, c));
        return;
      }
    }
  }
}

}  // namespace

// fmt writes the shortest digits that read back as the same float, so 22.5 becomes "22.5".
std::string FormatStarLimit(float value) {
  return fmt::format("{}", value);
}

// lineEnding applies to the value rows alone; the headers end in "\r\n" whatever is passed.
std::string WriteLevelText(const LevelData& level, std::string_view lineEnding) {
  WarnIfUnreadable(level);
  std::string text = fmt::format("ROWS {}\r\nCOLS {}\r\nSTARS {}/{}/{}\r\n", level.rows, level.cols,
                                 FormatStarLimit(level.star1), FormatStarLimit(level.star2),
                                 FormatStarLimit(level.star3));
  for (int r = 0; r < level.rows; ++r) {
    for (int c = 0; c < level.cols; ++c) {
      text += fmt::format("{}", ValueAt(level, r, c));
      // The last value of a row is followed by a space, so 1 and 2 give "1,2 " before the line
      // ending. The reader ignores what follows a piece's first character.
      text += c + 1 < level.cols ? "," : " ";
    }
    text.append(lineEnding);
  }
  return text;
}
