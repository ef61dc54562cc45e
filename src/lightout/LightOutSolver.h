// The solver's answer for a light-out board as it stands: the fewest presses that light every
// tile. The board, the hint and the tests ask it through this one door.
#pragma once

#include <optional>
#include <vector>

#include "src/lightout/solver/PuzzleSolver.h"

namespace lightout {

// A board's tiles row by row (tile (c, r) at c + cols * r): holes, and which tiles are lit.
struct BoardState {
  int rows = 0;
  int cols = 0;
  std::vector<bool> holes;
  std::vector<bool> lit;
};

// The presses (0 or 1 a tile) that light every tile in the fewest presses; none when no presses
// can, or the board cannot be described.
std::optional<PuzzleSolution> FewestToLight(const BoardState& board);

}  // namespace lightout
