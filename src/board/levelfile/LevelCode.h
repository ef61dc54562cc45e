// A level file as a board code: which game a level folder holds, the shared board of a level read
// from a file, and the developer command that prints a level file's code.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "src/board/levelfile/LevelFile.h"
#include "src/board/rules/BoardCode.h"

// "PatternFlip" holds picture levels, "Invert" light-out levels; any other folder none.
std::optional<boardcode::BoardKind> KindOfFolder(std::string_view folder);

struct LevelBoard {
  std::optional<boardcode::SharedBoard> board;
  std::string error;  // empty when board is set
};

// The board a level plays as: its size, star limits and cells (a light-out level's tiles, any
// digit but 0, become 1). A picture level starts at random, a light-out level all in the first
// state, so neither carries start colours. Refused: a Normal kind, a picture target 0, a board
// past what a code carries.
LevelBoard BoardOfLevel(const LevelData& level, boardcode::BoardKind kind);

// The level a shared picture or light-out board plays, as the reader would have given it.
LevelData LevelOfBoard(const boardcode::SharedBoard& board);

// quiltra --level-code FILE: prints the code of the level file and returns 0, or says why there is
// none on err and returns 1. The game comes from the file's folder (PatternFlip or Invert).
int RunLevelCodeCommand(const std::string& path, std::ostream& out, std::ostream& err);
