// A press plan for a level author: which tiles to press how often so that every tile of a level
// shows one state, with any number of states.
#pragma once

#include <string>
#include <vector>

#include "src/board/levelfile/LevelFile.h"

namespace tools {

// What a level file's values mean to a plan: 0 is a hole, a digit d a tile starting in state
// d - 1 (so light-out levels, written with 1 for a tile, start in state 0). A press moves its
// tile and the four beside it one state on, modulo the number of states.
struct PressPlan {
  std::string refusal;  // why no plan could be asked for (bad states or goal, a bad value); or ""
  bool reachable = false;
  int rows = 0;
  int cols = 0;
  std::vector<bool> holes;   // rows * cols, row by row from the top
  std::vector<int> presses;  // each tile's presses, 0 .. states - 1; 0 on holes
  long long total = 0;
  bool fewest = false;  // proven: no plan takes fewer presses
};

// The plan that brings every tile of the rows of values to state goal, with states states.
PressPlan PlanPresses(const std::vector<std::vector<int>>& values, int states, int goal);

// The plan as the --solve command prints it: the grid of press counts (a hole is "."), then
// "total N fewest", "total N not proven fewest", or the line "unreachable" alone.
std::string PlanText(const PressPlan& plan);

}  // namespace tools
