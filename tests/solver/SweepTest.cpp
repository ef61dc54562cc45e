// The pivot steps of the solver: search order, scaling, the rank, and how broken systems end.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "src/lightout/solver/PuzzleSolver.h"

namespace {

using Rows = std::vector<std::vector<int>>;

constexpr char kNotInvertible[] = "Internal error - contact the author to obtain a full solver";

class SolverSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::ClearRecent();
  }
};

// A solver whose augmented matrix is filled by hand: one board row, one tile per variable.
PuzzleSolver HandBuilt(int states, const Rows& rows) {
  PuzzleSolver solver;
  solver.imgCount = states;
  solver.m = static_cast<int>(rows.size());
  solver.np = static_cast<int>(rows.front().size());
  solver.n = solver.np - 1;
  solver.colcount = solver.n;
  solver.rowcount = 1;
  solver.cells.assign(solver.n, std::vector<int>(1, 0));
  solver.mat.Reset(solver.m, solver.np, false);
  solver.cols.resize(solver.np);
  std::iota(solver.cols.begin(), solver.cols.end(), 0);
  solver.maxr = std::min(solver.m, solver.n);
  for (int i = 0; i < solver.m; ++i) {
    for (int j = 0; j < solver.np; ++j) solver.Setmat(i, j, rows[i][j]);
  }
  return solver;
}

Rows Physical(const PuzzleSolver& solver) {
  Rows rows(solver.mat.Rows(), std::vector<int>(solver.mat.Cols()));
  for (int i = 0; i < solver.mat.Rows(); ++i) {
    for (int j = 0; j < solver.mat.Cols(); ++j) rows[i][j] = solver.mat.Get(i, j);
  }
  return rows;
}

TEST_F(SolverSweep, MaxrZeroDoesNothingAndSucceeds) {
  PuzzleSolver solver = HandBuilt(3, {{1, 2, 1}, {2, 0, 1}});
  solver.maxr = 0;
  solver.r = 5;
  const Rows before = Physical(solver);
  EXPECT_TRUE(solver.Sweep());
  EXPECT_EQ(solver.r, 0);
  EXPECT_EQ(Physical(solver), before);
  EXPECT_EQ(solver.cols, (std::vector<int>{0, 1, 2}));
}

TEST_F(SolverSweep, PivotIsSoughtColumnByColumnThenRowByRow) {
  // Column 0 is empty; column 1 has an invertible 3 in row 1 before the 2 in row 2. Row 0 holds an
  // invertible 4 in column 2, which the column-first search must not take.
  PuzzleSolver solver = HandBuilt(5, {{0, 0, 4, 1}, {0, 3, 1, 2}, {0, 2, 0, 3}});
  ASSERT_TRUE(solver.SweepStep());
  // Row 1 was scaled by the inverse of 3 (2), moved to row 0, and column 1 took logical place 0.
  EXPECT_EQ(solver.cols, (std::vector<int>{1, 0, 2, 3}));
  EXPECT_EQ(Physical(solver), (Rows{{0, 1, 2, 4}, {0, 0, 4, 1}, {0, 0, 1, 0}}));
  EXPECT_EQ(solver.A(0, 0), 1);
  EXPECT_EQ(solver.A(1, 0), 0);
  EXPECT_EQ(solver.A(2, 0), 0);
}

TEST_F(SolverSweep, NegativeInverseIsReducedInTheMatrix) {
  PuzzleSolver solver = HandBuilt(5, {{0, 0, 4, 1}, {0, 3, 1, 2}, {0, 2, 0, 3}});
  ASSERT_TRUE(solver.SweepStep());
  solver.r = 1;
  // The next pivot is the 4 at row 1; its inverse comes back as -1 and every product is reduced.
  ASSERT_EQ(solver.Invert(4), -1);
  ASSERT_TRUE(solver.SweepStep());
  EXPECT_EQ(solver.cols, (std::vector<int>{1, 2, 0, 3}));
  EXPECT_EQ(Physical(solver), (Rows{{0, 1, 0, 1}, {0, 0, 1, 4}, {0, 0, 0, 1}}));
}

TEST_F(SolverSweep, SweepLowersMaxrToTheRankAndChecksTheRest) {
  // Rank 2 of 3: the last row reduces to 0 = 1, so this right-hand side has no solution.
  PuzzleSolver inconsistent = HandBuilt(5, {{0, 0, 4, 1}, {0, 3, 1, 2}, {0, 2, 0, 3}});
  EXPECT_FALSE(inconsistent.Sweep());
  EXPECT_EQ(inconsistent.maxr, 2);
  EXPECT_EQ(inconsistent.r, 2);

  // The same coefficients with the right-hand side of presses (0, 1, 2).
  PuzzleSolver consistent = HandBuilt(5, {{0, 0, 4, 3}, {0, 3, 1, 0}, {0, 2, 0, 2}});
  EXPECT_TRUE(consistent.Sweep());
  EXPECT_EQ(consistent.maxr, 2);
  EXPECT_EQ(consistent.r, 2);
  EXPECT_FALSE(engine::Log::Contains(kNotInvertible));
}

TEST_F(SolverSweep, PivotsWithoutAnInverseStillSolveEveryReachableGoal) {
  // Four states, and a press moves its tile two steps: no pivot has an inverse modulo 4, yet a
  // press of each tile reaches the board's own goal, and the even common goals can be reached.
  SolverBoard board;
  board.rows = 1;
  board.cols = 2;
  board.modulus = 4;
  board.current = {0, 2};
  board.goal = {2, 0};
  board.press = {{0, 0, 2}};
  PuzzleSolver solver;
  ASSERT_TRUE(solver.InitMatrix(board));
  EXPECT_TRUE(solver.SolveProblem(2));
  EXPECT_FALSE(solver.SolveProblem(1));
  const std::vector<PuzzleSolution> solutions = solver.Solve();
  ASSERT_EQ(solutions.size(), 2u);
  EXPECT_EQ(solutions[0].goal, 0);
  EXPECT_EQ(solutions[0].presses, (std::vector<int>{0, 1}));
  EXPECT_EQ(solutions[1].goal, 2);
  EXPECT_EQ(solutions[1].presses, (std::vector<int>{1, 0}));
  // A press twice moves its tile a whole turn: one press each, never three.
  const std::optional<PuzzleSolution> own = solver.SolveToGoal();
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->presses, (std::vector<int>{1, 1}));
  EXPECT_TRUE(own->fewest);
  EXPECT_FALSE(engine::Log::Contains(kNotInvertible));
}

TEST_F(SolverSweep, NonInvertibleBlockAfterAGoodPivotEndsTheSweep) {
  PuzzleSolver solver = HandBuilt(4, {{1, 2, 1}, {1, 0, 1}});
  EXPECT_FALSE(solver.Sweep());
  EXPECT_EQ(solver.r, 1);  // the first pivot was taken, the block [2] at row 1 has no inverse
  EXPECT_TRUE(engine::Log::Contains(kNotInvertible));
}

TEST_F(SolverSweep, InconsistentSystemFailsWithoutAnyMessage) {
  // A press switches both tiles of a 1 x 2 board, so tiles that differ can never match.
  SolverBoard board;
  board.rows = 1;
  board.cols = 2;
  board.current = {0, 1};
  board.goal = {1, 1};
  board.press = {{0, 0, 1}, {1, 0, 1}, {-1, 0, 1}};
  PuzzleSolver solver;
  ASSERT_TRUE(solver.InitMatrix(board));
  engine::Log::ClearRecent();
  EXPECT_FALSE(solver.SolveProblem(0));
  EXPECT_FALSE(solver.SolveProblem(1));
  EXPECT_TRUE(solver.Solve().empty());
  EXPECT_FALSE(solver.SolveToGoal().has_value());
  EXPECT_TRUE(engine::Log::Recent().empty());
}

TEST_F(SolverSweep, BrokenMatrixStateIsRefusedWithALogLine) {
  struct Breakage {
    const char* what;
    void (*apply)(PuzzleSolver&);
    const char* logged;
  };
  const Breakage breakages[] = {
      {"cols repeats a column", [](PuzzleSolver& s) { s.cols[1] = s.cols[0]; },
       "cols is not an order"},
      {"cols moves the right-hand side", [](PuzzleSolver& s) { std::swap(s.cols[0], s.cols[2]); },
       "cols is not an order"},
      {"cols too short", [](PuzzleSolver& s) { s.cols.pop_back(); }, "cols is not an order"},
      {"matrix too small", [](PuzzleSolver& s) { s.mat.Reset(1, 3, false); },
       "the matrix is 1 x 3"},
      {"cells of the wrong shape", [](PuzzleSolver& s) { s.cells.pop_back(); },
       "cells does not hold 2 columns"},
      {"no states", [](PuzzleSolver& s) { s.imgCount = 0; }, "0 states leave nothing"},
      {"unreduced entry", [](PuzzleSolver& s) { s.mat.Set(1, 0, 7); }, "matrix entry 7 at row 1"},
      {"negative entry", [](PuzzleSolver& s) { s.mat.Set(0, 1, -1); }, "matrix entry -1 at row 0"},
      {"negative size", [](PuzzleSolver& s) { s.colcount = -2; }, "a board of -2 x 1"},
  };
  for (const Breakage& breakage : breakages) {
    PuzzleSolver solver = HandBuilt(3, {{1, 0, 1}, {0, 1, 2}});
    breakage.apply(solver);
    engine::Log::ClearRecent();
    EXPECT_FALSE(solver.SolveProblem(1)) << breakage.what;
    EXPECT_TRUE(engine::Log::Contains(breakage.logged)) << breakage.what;
    EXPECT_TRUE(solver.Solve().empty()) << breakage.what;
  }
}

TEST_F(SolverSweep, BitRowsSweptInBlocksEndAsSweptOneStepAtATime) {
  // The bit rows take their pivots in blocks and clear them through tables; the plain rows take
  // one pivot at a time. Both must pick the same pivots and end with the same matrix: sizes across
  // several blocks and row lengths, ranks short of full, holes that leave whole columns zero, and
  // a press rule that fills rows unevenly.
  struct Case {
    int rows, cols;
    int holeEvery;  // 0: no holes
    bool skewed;
    int goal;
  };
  const Case cases[] = {{1, 1, 0, false, 1},   {4, 4, 0, false, 1},  {5, 5, 0, false, 0},
                        {9, 9, 3, false, 1},   {12, 12, 0, true, 1}, {19, 19, 0, false, 1},
                        {16, 17, 5, false, 1}, {23, 21, 0, true, 0}, {33, 32, 7, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
    std::vector<bool> holes(c.rows * c.cols, false);
    for (int t = 0; c.holeEvery > 0 && t < c.rows * c.cols; t += c.holeEvery) holes[t] = true;
    SolverBoard board = LightOutBoard(c.rows, c.cols, holes);
    for (int t = 0; t < c.rows * c.cols; ++t) board.current[t] = (t * 7 / 3) % 2;
    if (c.skewed) board.press = {{0, 0, 1}, {2, 1, 1}, {-1, 3, 1}, {0, -1, 1}};
    PuzzleSolver blocks;
    PuzzleSolver steps;
    steps.SetBitPacking(false);
    ASSERT_TRUE(blocks.InitMatrix(board));
    ASSERT_TRUE(steps.InitMatrix(board));
    ASSERT_TRUE(blocks.mat.Packed());
    EXPECT_EQ(blocks.SolveProblem(c.goal), steps.SolveProblem(c.goal));
    EXPECT_EQ(blocks.r, steps.r);
    EXPECT_EQ(blocks.maxr, steps.maxr);
    EXPECT_EQ(blocks.cols, steps.cols);
    EXPECT_EQ(Physical(blocks), Physical(steps));
    // The bit rows stepped by hand, one pivot at a time, as Sweep would.
    PuzzleSolver single;
    ASSERT_TRUE(single.InitMatrix(board));
    for (int t = 0; t < single.n; ++t) {
      single.mat.Set(t, single.n, holes[t] ? 0 : (c.goal + board.current[t]) % 2);
    }
    for (single.r = 0; single.r < single.maxr; ++single.r) {
      if (!single.SweepStep() || single.r == single.maxr) break;
    }
    EXPECT_EQ(single.cols, steps.cols);
    EXPECT_EQ(Physical(single), Physical(steps));
  }
}

TEST_F(SolverSweep, TwoStateMatrixRefusesAnotherModulus) {
  PuzzleSolver solver;
  ASSERT_TRUE(solver.InitMatrix(LightOutBoard(2, 2)));
  ASSERT_TRUE(solver.mat.Packed());
  solver.imgCount = 3;
  EXPECT_FALSE(solver.SolveProblem(1));
  EXPECT_TRUE(engine::Log::Contains("changed since it was described"));
  EXPECT_TRUE(engine::Log::Contains("a two-state matrix cannot hold 3 states"));
}

TEST_F(SolverSweep, EntriesOutsideTheMatrixAreNeverTouched) {
  PuzzleSolver solver = HandBuilt(3, {{1, 0, 1}, {0, 1, 2}});
  const Rows before = Physical(solver);
  const std::pair<int, int> outside[] = {{-1, 0}, {2, 0}, {0, -1}, {0, 3}};
  for (auto [i, j] : outside) {
    engine::Log::ClearRecent();
    EXPECT_EQ(solver.A(i, j), 0);
    solver.Setmat(i, j, 1);
    EXPECT_TRUE(engine::Log::Contains("no matrix entry")) << i << ", " << j;
  }
  EXPECT_EQ(Physical(solver), before);
  solver.r = -1;
  EXPECT_FALSE(solver.SweepStep());
  EXPECT_EQ(Physical(solver), before);
}

TEST_F(SolverSweep, SolveRestoresAHandFilledMatrixForEveryGoal) {
  // x0 + x1 = goal - 0 and x1 = goal - 1 (three states), so goal g takes x0 = 1, x1 = g - 1.
  PuzzleSolver solver = HandBuilt(3, {{1, 1, 0}, {0, 1, 0}});
  solver.cells = {{0}, {1}};
  const std::vector<PuzzleSolution> solutions = solver.Solve();
  ASSERT_EQ(solutions.size(), 3u);
  for (const PuzzleSolution& s : solutions) {
    EXPECT_EQ(s.presses, (std::vector<int>{1, solver.Modulate(s.goal - 1)})) << "goal " << s.goal;
  }
}

}  // namespace
