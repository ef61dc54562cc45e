// Light-out boards handed to the modular solver.
#include "src/lightout/LightOutSolver.h"

#include "src/lightout/solver/SolverBoard.h"

namespace lightout {

std::optional<PuzzleSolution> FewestToLight(const BoardState& board) {
  const size_t tiles = size_t(board.rows) * size_t(board.cols);
  // Both lists need exactly one entry a tile: a 5 x 5 board with 24 lit entries yields nullopt
  // before the solver is built.
  if (board.rows < 1 || board.cols < 1 || board.holes.size() != tiles ||
      board.lit.size() != tiles) {
    return std::nullopt;
  }
  SolverBoard problem = LightOutBoard(board.rows, board.cols, board.holes);
  problem.current.assign(board.lit.begin(), board.lit.end());
  PuzzleSolver solver;
  // SolveToGoal is asked only once InitMatrix has taken the board.
  if (!solver.InitMatrix(problem)) return std::nullopt;
  return solver.SolveToGoal();
}

}  // namespace lightout
