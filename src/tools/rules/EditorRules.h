// The level tools' rules: what an editor cell holds, where level files and pictures go, the star
// limits a grid earns, and whether the game would take a grid as a level.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/board/levelfile/LevelFile.h"

namespace tools {

inline constexpr std::string_view kPatternFolder = "PatternFlip";
inline constexpr std::string_view kInvertFolder = "Invert";
// Colour numbers a pattern cell can be painted with: the tile colours of the board's table.
inline constexpr int kFirstColour = 1;
inline constexpr int kLastColour = 7;
// Grid sizes the editor's steppers offer: the sizes the picture levels are drawn in.
inline constexpr int kEditorMinSize = 2;
inline constexpr int kEditorMaxSize = 12;

// A cell's value when it starts: a read cell keeps its value; otherwise a chosen mode starts it as
// 1 (a tile, or the first colour) and no mode leaves it as it was.
int StartingCellValue(std::string_view levelname, int no, bool isRead);
// A cell's value after a tap: light out toggles tile and hole (anything but a tile becomes one),
// a pattern takes the colour picked; with no mode nothing changes.
int TappedCellValue(std::string_view levelname, int no, int clrNo);
// The picture a cell of that value shows.
std::string CellPicture(int no);

// Why a folder name and level number from the developer cannot name a level file, or "" when they
// can: the folder must be one of the two level folders and the number a positive integer, so no
// path built from them leaves the resources folder.
std::string LevelTargetRefusal(std::string_view folder, int no);
// The level file under the resources folder: <root>/TextFiles/<folder>/<no>.txt.
std::string AuthoringFile(std::string_view resourcesRoot, std::string_view folder, int no);
// The picture file: the output folder (ending in a separator), the folder, "//", the name, ".png".
std::string PicturePath(std::string_view filePath, std::string_view folderName,
                        std::string_view fileName);

struct StarLimits {
  float star1 = 0;
  float star2 = 0;
  float star3 = 0;
};
// The limits of a picture level of that many tiles, derived as the shipped ones are: three taps a
// tile at 0.45 s a tap plus 4 s to read the picture, then 1.6 and 2.5 times that, rounded half up.
StarLimits PatternStarLimits(int tiles);
// The limits of a light-out level that the fewest presses solve: 2, 3 and 5 s a press.
StarLimits LightOutStarLimits(long long presses);

struct LightOutVerdict {
  int tiles = 0;
  bool solvable = false;
  long long presses = 0;  // the fewest that solve it, when solvable
  bool fewest = false;    // false when the solver could only search, not prove, the fewest
};
// Whether a light-out grid (rows of values, 0 a hole) can be solved from its start, and in how
// few presses.
LightOutVerdict JudgeLightOut(const std::vector<std::vector<int>>& values);

// Why the game would not take the level as one of that folder, or "" when it would: a size the
// reader refuses, a pattern cell without a tile colour, a light-out grid with no tile, or one no
// presses solve.
std::string WriteRefusal(std::string_view folder, const LevelData& level);

}  // namespace tools
