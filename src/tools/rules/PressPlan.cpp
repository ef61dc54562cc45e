// Press plans for level authors, from the modular solver.
#include "src/tools/rules/PressPlan.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "src/lightout/solver/PuzzleSolver.h"
#include "src/lightout/solver/SolverBoard.h"

namespace tools {
namespace {

// The board the values describe, or why they describe none.
std::string DescribeBoard(const std::vector<std::vector<int>>& values, int states, int goal,
                          PressPlan& plan, SolverBoard& board) {
  if (states < 2 || states > kSolverMaxStates) {
    return fmt::format("{} states: a tile needs 2 to {} states", states, kSolverMaxStates);
  }
  if (goal < 0 || goal >= states) {
    return fmt::format("goal state {} is not one of the states 0 to {}", goal, states - 1);
  }
  plan.rows = static_cast<int>(values.size());
  plan.cols = 0;
  // Rows may differ in length: the widest sets the column count, and the tiles a shorter row lacks
  // are read as holes below. Rows {1, 1, 1} and {1} make a 2 x 3 board whose second row ends in
  // two holes.
  for (const auto& row : values) plan.cols = std::max(plan.cols, static_cast<int>(row.size()));
  // Widened before multiplying, so a huge grid cannot overflow int ahead of the limit check.
  const long long tiles = static_cast<long long>(plan.rows) * plan.cols;
  if (tiles > kSolverMaxTiles) {
    return fmt::format("a {} x {} board is more than the {} tiles the solver takes", plan.rows,
                       plan.cols, kSolverMaxTiles);
  }
  board.rows = plan.rows;
  board.cols = plan.cols;
  board.modulus = states;
  board.press = LightOutPress();
  for (int r = 0; r < plan.rows; ++r) {
    for (int c = 0; c < plan.cols; ++c) {
      const auto& row = values[static_cast<std::size_t>(r)];
      const int value = c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : 0;
      // A value is its start state plus one. With 2 states, 1 and 2 pass, while 3 would start in
      // state 2 and is refused.
      if (value < 0 || value - 1 >= states) {
        return fmt::format(
            "row {}, column {} holds {}: a tile starting in state {} needs more than {} states",
            r + 1, c + 1, value, value - 1, states);
      }
      // The lists grow together, one entry a tile, holes included, so row * cols + column finds
      // the same tile in each.
      plan.holes.push_back(value == 0);
      board.holes.push_back(value == 0);
      board.current.push_back(value == 0 ? 0 : value - 1);
      board.goal.push_back(goal);
    }
  }
  return "";
}

}  // namespace

PressPlan PlanPresses(const std::vector<std::vector<int>>& values, int states, int goal) {
  PressPlan plan;
  SolverBoard board;
  plan.refusal = DescribeBoard(values, states, goal, plan, board);
  if (!plan.refusal.empty()) return plan;
  PuzzleSolver solver;
  if (!solver.InitMatrix(board)) {
    plan.refusal = "the solver refused the board";
    return plan;
  }
  const std::optional<PuzzleSolution> solution = solver.SolveToGoal();
  // No solution is an answer, not a refusal: refusal stays empty and reachable stays false.
  if (!solution) return plan;
  plan.reachable = true;
  plan.presses = solution->presses;
  plan.total = solution->total;
  plan.fewest = solution->fewest;
  return plan;
}

std::string PlanText(const PressPlan& plan) {
  // A refused plan prints this too, so callers look at refusal first. Returning here also keeps
  // the loops below off an empty presses list.
  if (!plan.reachable) return "unreachable\n";
  int width = 1;
  // The longest count sets the width of each cell: with a 10 in the plan, a hole prints as " .".
  for (int p : plan.presses) width = std::max(width, static_cast<int>(std::to_string(p).size()));
  std::string text;
  for (int r = 0; r < plan.rows; ++r) {
    for (int c = 0; c < plan.cols; ++c) {
      const std::size_t tile =
          static_cast<std::size_t>(c) + static_cast<std::size_t>(plan.cols) * r;
      const std::string cell = plan.holes[tile] ? "." : std::to_string(plan.presses[tile]);
      text += fmt::format("{}{:>{}}", c > 0 ? " " : "", cell, width);
    }
    text += "\n";
  }
  text += fmt::format("total {} {}\n", plan.total, plan.fewest ? "fewest" : "not proven fewest");
  return text;
}

}  // namespace tools
