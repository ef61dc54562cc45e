// The press rules of the two games and the boards they start from.
#include "src/lightout/solver/SolverBoard.h"

#include <utility>

std::vector<PressEffect> LightOutPress() {
  // The pressed tile, then its neighbours in the board's direction order.
  return {{0, 0, 1}, {0, 1, 1}, {0, -1, 1}, {1, 0, 1}, {-1, 0, 1}};
}

std::vector<PressEffect> SingleTilePress() {
  return {{0, 0, 1}};
}

SolverBoard LightOutBoard(int rows, int cols, std::vector<bool> holes) {
  SolverBoard board;
  board.rows = rows;
  board.cols = cols;
  board.modulus = 2;
  board.holes = std::move(holes);
  board.press = LightOutPress();
  // An oversized or negative size leaves the states empty, and InitMatrix refuses the board.
  const long long tiles = static_cast<long long>(rows) * cols;
  if (rows < 0 || cols < 0 || tiles > kSolverMaxTiles) return board;
  board.current.assign(tiles, 0);
  board.goal.assign(tiles, 1);
  return board;
}

SolverBoard ColourFlipBoard(int rows, int cols, const std::vector<int>& colours,
                            const std::vector<int>& targets, int cycleLength) {
  SolverBoard board;
  board.rows = rows;
  board.cols = cols;
  board.modulus = cycleLength;
  board.press = SingleTilePress();
  // A colour outside the cycle maps outside 0 .. modulus - 1, and InitMatrix then refuses the
  // board.
  for (int colour : colours) board.current.push_back(colour - 1);
  for (int colour : targets) board.goal.push_back(colour - 1);
  return board;
}
