// Solving taps for both boards: colour flip by counting each tile's steps, light out by the solver.
#include "src/layout/Solve.h"

#include <optional>

#include "src/board/FlipBoard.h"
#include "src/lightout/InvertBoard.h"
#include "src/lightout/InvertGameController.h"
#include "src/lightout/LightOutSolver.h"

namespace layout {
namespace {

engine::Vec2 Centre(const engine::Engine& engine, const engine::Object& object) {
  engine::Rect r = engine.ScreenRectOf(object);
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// Colours cycle 1 .. n - 1 of an n-entry table; a tap moves one step on.
std::vector<engine::Vec2> ColourFlipTaps(const engine::Engine& engine, const FlipBoard& board) {
  std::vector<engine::Vec2> taps;
  // Entry 0 of the table is not part of the cycle. A table of one entry or none gives a cycle
  // below 1, and returning then also avoids a division by zero further down.
  const int cycle = int(board.colors.size()) - 1;
  if (board.isGameOver || cycle < 1) return taps;
  for (const auto& cell : board.flipCells) {
    if (!cell || !cell->object().activeInHierarchy()) continue;
    // In C++ the remainder keeps the sign, so the cycle is added and the remainder taken again.
    // With a cycle of 4, current 3 and target 1: -2, then 2, which is the two taps 3 to 4 to 1.
    int steps = ((cell->targetcolor - cell->currentcolor) % cycle + cycle) % cycle;
    for (int k = 0; k < steps; ++k) taps.push_back(Centre(engine, cell->object()));
  }
  return taps;
}

std::vector<engine::Vec2> LightOutTaps(const engine::Engine& engine, const InvertBoard& board) {
  std::vector<engine::Vec2> taps;
  if (board.isGameOver || board.rows <= 0 || board.cols <= 0) return taps;
  // Before a level is built (or while it is rebuilt) the grid holds fewer tiles than its size says:
  // nothing to solve yet.
  if (board.gridUnitList.size() != size_t(board.rows)) return taps;
  for (const auto& row : board.gridUnitList) {
    if (row.size() != size_t(board.cols)) return taps;
  }
  for (const auto& row : board.gridUnitList) {
    for (const auto& tile : row) {
      if (!tile) return taps;
    }
  }
  std::optional<PuzzleSolution> solution = lightout::FewestToLight(board.State());
  if (!solution) return taps;
  for (int r = 0; r < board.rows; ++r) {
    for (int c = 0; c < board.cols; ++c) {
      int presses = solution->presses[size_t(c + board.cols * r)];
      const engine::Object& tile = *board.gridUnitList[size_t(r)][size_t(c)].get();
      for (int k = 0; k < presses; ++k) taps.push_back(Centre(engine, tile));
    }
  }
  return taps;
}

}  // namespace

std::vector<engine::Vec2> SolvingTaps(const engine::Engine& engine) {
  // A flip board is asked first; if there is one, its answer stands even when empty.
  if (const FlipBoard* board = FlipBoard::flipboardInstance.get()) {
    return ColourFlipTaps(engine, *board);
  }
  const InvertGameController* controller = InvertGameController::igcInstance.get();
  if (const InvertBoard* board = controller ? controller->Board() : nullptr) {
    return LightOutTaps(engine, *board);
  }
  return {};
}

}  // namespace layout
