// The developer command that prints what the level reader makes of one level file.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "src/board/levelfile/LevelFile.h"

// Prints rows, columns, the star limits and the value table in file order to out and returns 0,
// or prints why the file cannot be read to err and returns 1. Output looks like:
//   rows 2
//   cols 3
//   stars 20 35 50
//   1,2,3
//   4,5,6
int RunReadLevelCommand(const std::string& path, std::ostream& out, std::ostream& err);

// Reads a whole level file from disk (a regular file only); false with what went wrong in problem.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& problem);

// The level file at path as the boards read it, for a command that takes one; none when it cannot
// be read or is malformed, with the reason on err ("level file PATH does not exist").
std::optional<LevelData> ReadLevelFileFor(const std::string& path, std::ostream& err);
