// Level text files: the one reader every board shares, the writer of the level tools, and the flip.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Board sizes a level file may declare; anything outside would only exhaust memory or break a
// board.
constexpr int kLevelMinSize = 1;
constexpr int kLevelMaxSize = 64;

// One level as the file holds it. After a successful read, values has rows entries of cols digits
// (0 to 9) each, in file order: values[0] is the first value row, the top of the picture.
struct LevelData {
  int rows = 0;
  int cols = 0;
  float star1 = 0, star2 = 0, star3 = 0;
  std::vector<std::vector<int>> values;
};

struct LevelReadResult {
  bool ok = false;
  std::string error;  // empty when ok; otherwise what is wrong and on which line
  LevelData level;
};

// Pure: reads a level text and never logs. A rejected text gives ok false and the reason.
LevelReadResult ParseLevelText(std::string_view text);

// The same, and a rejected text also leaves a warning in the log naming source (a resource path).
LevelReadResult LoadLevelText(std::string_view text, std::string_view source);

// The table of the colour-flip board, whose row 0 is the bottom: file row k becomes row rows - 1 -
// k.
std::vector<std::vector<int>> FlipVertically(const LevelData& level);

// The file text the level tools write: CRLF after the three header lines, every value followed by
// "," (a single space after the last of a row), lineEnding after each value row. Entries missing
// from values are written as 0; a level the reader would reject is still written, with a warning
// logged.
std::string WriteLevelText(const LevelData& level, std::string_view lineEnding = "\n");

// The shortest text that reads back as the same float: 20, 12.5.
std::string FormatStarLimit(float value);
