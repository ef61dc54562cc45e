// Solutions of described boards, checked by playing the presses and against exhaustive searches.
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

#include "engine/log/Log.h"
#include "src/lightout/solver/ExactSystem.h"
#include "src/lightout/solver/FewestPresses.h"
#include "src/lightout/solver/PuzzleSolver.h"
#include "tests/solver/SolverKit.h"

namespace {

using solverkit::FewestByChasing;
using solverkit::RandomBoard;
using solverkit::Reaches;
using solverkit::Tried;

class SolverSolve : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::ClearRecent();
  }
};

const PuzzleSolution* Find(const std::vector<PuzzleSolution>& solutions, int goal) {
  for (const PuzzleSolution& s : solutions) {
    if (s.goal == goal) return &s;
  }
  return nullptr;
}

long long Sum(const std::vector<int>& presses) {
  return std::accumulate(presses.begin(), presses.end(), 0LL);
}

std::vector<bool> ScatteredHoles(int rows, int cols, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<bool> holes(rows * cols);
  for (int t = 0; t < rows * cols; ++t) holes[t] = random() % 7 == 0;
  return holes;
}

TEST_F(SolverSolve, EmptyBoardSolvesEveryGoalWithNoPresses) {
  struct Empty {
    int rows, cols, modulus;
  };
  for (const Empty e : {Empty{0, 5, 2}, Empty{4, 0, 2}, Empty{0, 0, 3}, Empty{3, 0, 4}}) {
    SolverBoard board = LightOutBoard(e.rows, e.cols);
    board.modulus = e.modulus;
    PuzzleSolver solver;
    ASSERT_TRUE(solver.InitMatrix(board));
    const std::vector<PuzzleSolution> solutions = solver.Solve();
    ASSERT_EQ(static_cast<int>(solutions.size()), e.modulus) << e.rows << " x " << e.cols;
    for (int goal = 0; goal < e.modulus; ++goal) {
      EXPECT_EQ(solutions[goal].goal, goal);
      EXPECT_TRUE(solutions[goal].presses.empty());
      EXPECT_EQ(solutions[goal].total, 0);
      EXPECT_TRUE(solutions[goal].fewest);
    }
  }
}

TEST_F(SolverSolve, EmptyHandFilledBoardSolvesEveryGoal) {
  PuzzleSolver solver;
  solver.colcount = 0;
  solver.rowcount = 3;
  solver.imgCount = 3;
  solver.mat.Reset(0, 1, false);
  solver.cols = {0};
  EXPECT_EQ(solver.Solve().size(), 3u);
}

TEST_F(SolverSolve, LightOutPressesLightEveryTile) {
  // Every light-out board, holes or not, can be lit from dark: the all-on goal must always be
  // found.
  struct Size {
    int rows, cols;
    bool holes;
  };
  const Size sizes[] = {{1, 1, false}, {2, 3, false},   {5, 5, false},   {4, 7, false},
                        {9, 9, false}, {12, 12, false}, {19, 19, false}, {1, 9, true},
                        {5, 5, true},  {8, 6, true},    {11, 13, true},  {19, 19, true}};
  for (const Size& size : sizes) {
    const SolverBoard board =
        LightOutBoard(size.rows, size.cols,
                      size.holes ? ScatteredHoles(size.rows, size.cols, 11) : std::vector<bool>{});
    PuzzleSolver solver;
    ASSERT_TRUE(solver.InitMatrix(board));
    const std::vector<PuzzleSolution> solutions = solver.Solve();
    const PuzzleSolution* dark = Find(solutions, 0);
    const PuzzleSolution* lit = Find(solutions, 1);
    ASSERT_NE(dark, nullptr) << size.rows << " x " << size.cols;
    ASSERT_NE(lit, nullptr) << size.rows << " x " << size.cols;
    EXPECT_EQ(dark->total, 0);
    EXPECT_TRUE(Reaches(board, lit->presses, 1)) << size.rows << " x " << size.cols;
    EXPECT_EQ(lit->total, Sum(lit->presses));
    EXPECT_TRUE(lit->fewest);
    const std::optional<PuzzleSolution> own = solver.SolveToGoal();
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->total, lit->total);
  }
}

TEST_F(SolverSolve, BoardOfHolesNeedsNoPress) {
  const SolverBoard board = LightOutBoard(3, 4, std::vector<bool>(12, true));
  PuzzleSolver solver;
  ASSERT_TRUE(solver.InitMatrix(board));
  const std::vector<PuzzleSolution> solutions = solver.Solve();
  ASSERT_EQ(solutions.size(), 2u);
  EXPECT_EQ(solutions[1].presses, std::vector<int>(12, 0));
}

TEST_F(SolverSolve, LightOutTakesTheFewestPresses) {
  const std::pair<int, int> sizes[] = {{3, 3}, {4, 4}, {5, 5}, {6, 5}, {9, 9}, {7, 10}, {11, 11}};
  for (auto [rows, cols] : sizes) {
    PuzzleSolver solver;
    ASSERT_TRUE(solver.InitMatrix(LightOutBoard(rows, cols)));
    const PuzzleSolution* lit = nullptr;
    const std::vector<PuzzleSolution> solutions = solver.Solve();
    lit = Find(solutions, 1);
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->total, FewestByChasing(rows, cols).value()) << rows << " x " << cols;
    EXPECT_TRUE(lit->fewest);
  }
  PuzzleSolver five;
  five.InitMatrix(LightOutBoard(5, 5));
  EXPECT_EQ(Find(five.Solve(), 1)->total, 15);
}

TEST_F(SolverSolve, LightOutFreePressesMatchTheBoardSize) {
  // n - r after a sweep is the number of free presses: the board's own symmetries.
  const std::pair<int, int> nullity[] = {{4, 4}, {5, 2}, {6, 0}, {9, 8}, {19, 16}};
  for (auto [size, free] : nullity) {
    PuzzleSolver solver;
    ASSERT_TRUE(solver.InitMatrix(LightOutBoard(size, size)));
    ASSERT_TRUE(solver.SolveProblem(1));
    EXPECT_EQ(solver.n - solver.r, free) << size << " x " << size;
  }
}

TEST_F(SolverSolve, SolveProblemStartsFromTheBoardForEveryCall) {
  PuzzleSolver solver;
  SolverBoard board = LightOutBoard(5, 5);
  // Lit by pressing two tiles, so both the dark and the lit goal can be reached.
  std::vector<int> pressed(25, 0);
  pressed[7] = pressed[18] = 1;
  board.current = solverkit::Play(board, pressed);
  ASSERT_TRUE(solver.InitMatrix(board));
  ASSERT_TRUE(solver.SolveProblem(0));
  const int rank = solver.r;
  ASSERT_TRUE(solver.SolveProblem(1));
  EXPECT_EQ(solver.r, rank);
  EXPECT_EQ(solver.Solve().size(), solver.Solve().size());
  const std::vector<PuzzleSolution> first = solver.Solve();
  const std::vector<PuzzleSolution> second = solver.Solve();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].presses, second[i].presses);
    EXPECT_TRUE(Reaches(board, first[i].presses, first[i].goal));
  }
}

// Presses whose single press moves no tile: a solution may take any number of them.
int PressesThatMoveNothing(const SolverBoard& board) {
  const int tiles = board.rows * board.cols;
  int idle = 0;
  for (int t = 0; t < tiles; ++t) {
    if (solverkit::IsHole(board, t)) continue;
    std::vector<int> once(tiles, 0);
    once[t] = 1;
    if (solverkit::Play(board, once) == board.current) ++idle;
  }
  return idle;
}

// Random small boards for every goal, against trying every press vector: a goal is found exactly
// when some presses reach it, with the fewest presses, and the exact system counts every way to
// reach it.
void CheckAgainstTrying(int modulus, int maxTiles, bool bitPacking, unsigned seed, int boards) {
  std::mt19937 random(seed);
  int solved = 0;
  int unreachable = 0;
  for (int b = 0; b < boards; ++b) {
    const SolverBoard board = RandomBoard(random, modulus, maxTiles);
    PuzzleSolver solver;
    solver.SetBitPacking(bitPacking);
    ASSERT_TRUE(solver.InitMatrix(board));
    ASSERT_EQ(solver.mat.Packed(), bitPacking && modulus == 2);
    const std::vector<Tried> tried = solverkit::TryEveryPressVector(board);
    const std::vector<PuzzleSolution> solutions = solver.Solve();
    for (int goal = -1; goal < modulus; ++goal) {
      const std::optional<long long> fewest = tried[goal + 1].fewest;
      std::optional<PuzzleSolution> own;
      if (goal < 0) {
        own = solver.SolveToGoal();
      } else if (const PuzzleSolution* s = Find(solutions, goal)) {
        own = *s;
      }
      const std::string where = "board " + std::to_string(b) + " goal " + std::to_string(goal);
      if (!own) {
        EXPECT_FALSE(fewest.has_value()) << where << ": reachable, reported unreachable";
        ++unreachable;
        continue;
      }
      ++solved;
      ASSERT_TRUE(fewest.has_value()) << where << ": unreachable, reported solved";
      EXPECT_TRUE(Reaches(board, own->presses, goal)) << where;
      EXPECT_EQ(own->total, Sum(own->presses)) << where;
      EXPECT_EQ(own->total, *fewest) << where;
      EXPECT_TRUE(own->fewest) << where;
    }
    if (!tried[0].fewest) continue;
    // Every solution of the board's own goal is the exact system's one plus a combination of its
    // kernel, and presses that move nothing add any count of their own.
    PuzzleSolver unswept;
    ASSERT_TRUE(unswept.InitMatrix(board));
    const int n = unswept.n;
    std::vector<int> coefficients(static_cast<std::size_t>(n) * n);
    std::vector<int> side(n, 0);
    for (int i = 0; i < n; ++i) {
      for (int p = 0; p < n; ++p) coefficients[i * n + p] = unswept.mat.Get(i, p);
      if (!solverkit::IsHole(board, i)) {
        side[i] = ((board.goal[i] - board.current[i]) % modulus + modulus) % modulus;
      }
    }
    const ExactSystem exact(coefficients, n, n, {side}, modulus);
    ASSERT_TRUE(exact.Solve({1}).has_value());
    long long ways = exact.Solutions();
    for (int idle = PressesThatMoveNothing(board); idle > 0; --idle) ways *= modulus;
    EXPECT_EQ(ways, tried[0].ways) << "board " << b;
  }
  EXPECT_GT(solved, boards);
  EXPECT_GT(unreachable, 0);
}

TEST_F(SolverSolve, TwoStatesBitRowsAgreeWithTryingEverything) {
  CheckAgainstTrying(2, 12, true, 1, 40);
}
TEST_F(SolverSolve, TwoStatesPlainRowsAgreeWithTryingEverything) {
  CheckAgainstTrying(2, 12, false, 1, 40);
}
TEST_F(SolverSolve, EveryCycleLengthFromTwoToTwelveAgreesWithTryingEverything) {
  // Tiles kept to what trying every press vector allows: modulus^tiles vectors a board.
  struct Cycle {
    int modulus, maxTiles;
    unsigned seed;
  };
  const Cycle cycles[] = {{2, 14, 12}, {3, 8, 2}, {4, 8, 4},   {5, 6, 3},   {6, 6, 5},  {7, 5, 7},
                          {8, 5, 8},   {9, 5, 9}, {10, 5, 10}, {11, 5, 11}, {12, 5, 13}};
  for (const Cycle& cycle : cycles) {
    SCOPED_TRACE(std::to_string(cycle.modulus) + " states");
    CheckAgainstTrying(cycle.modulus, cycle.maxTiles, true, cycle.seed, 30);
  }
}

TEST_F(SolverSolve, BitRowsAndPlainRowsGiveTheSameAnswers) {
  std::mt19937 random(9);
  for (int b = 0; b < 20; ++b) {
    SolverBoard board =
        LightOutBoard(6 + b % 5, 5 + b % 6, ScatteredHoles(6 + b % 5, 5 + b % 6, b));
    for (int& state : board.current) state = static_cast<int>(random() % 2);
    if (b % 2) board.press = {{0, 0, 1}, {1, 1, 1}, {-2, 0, 1}, {0, -1, 1}};
    PuzzleSolver packed;
    PuzzleSolver plain;
    plain.SetBitPacking(false);
    ASSERT_TRUE(packed.InitMatrix(board));
    ASSERT_TRUE(plain.InitMatrix(board));
    const std::vector<PuzzleSolution> a = packed.Solve();
    const std::vector<PuzzleSolution> c = plain.Solve();
    ASSERT_EQ(a.size(), c.size()) << "board " << b;
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].goal, c[i].goal);
      EXPECT_EQ(a[i].total, c[i].total) << "board " << b;
      EXPECT_TRUE(Reaches(board, a[i].presses, a[i].goal)) << "board " << b;
      EXPECT_TRUE(Reaches(board, c[i].presses, c[i].goal)) << "board " << b;
    }
  }
}

TEST_F(SolverSolve, ColourFlipTapsEachTileOnToItsColour) {
  std::mt19937 random(5);
  const int cycle = 5;
  std::vector<int> colours(24);
  std::vector<int> targets(24);
  for (int t = 0; t < 24; ++t) {
    colours[t] = 1 + static_cast<int>(random() % cycle);
    targets[t] = 1 + static_cast<int>(random() % cycle);
  }
  const SolverBoard board = ColourFlipBoard(4, 6, colours, targets, cycle);
  PuzzleSolver solver;
  ASSERT_TRUE(solver.InitMatrix(board));
  const std::optional<PuzzleSolution> own = solver.SolveToGoal();
  ASSERT_TRUE(own.has_value());
  for (int t = 0; t < 24; ++t) {
    EXPECT_EQ(own->presses[t], ((targets[t] - colours[t]) % cycle + cycle) % cycle) << t;
  }
  const std::vector<PuzzleSolution> common = solver.Solve();
  ASSERT_EQ(static_cast<int>(common.size()), cycle);
  for (const PuzzleSolution& s : common) EXPECT_TRUE(Reaches(board, s.presses, s.goal));
}

TEST_F(SolverSolve, ManyFreePressesStillGiveAValidSolution) {
  // A press switches its tile, the one above or below, and the same two in the next column: on
  // two rows each column has one free press, 24 in all, more than are tried in every combination.
  // With only the first column dark the presses chain along the whole board.
  SolverBoard board = LightOutBoard(2, 24);
  board.press = {{0, 0, 1}, {0, 1, 1}, {0, -1, 1}, {1, 0, 1}, {1, 1, 1}, {1, -1, 1}};
  for (int t = 0; t < 48; ++t) board.current[t] = t % 24 == 0 ? 0 : 1;
  PuzzleSolver solver;
  ASSERT_TRUE(solver.InitMatrix(board));
  const std::optional<PuzzleSolution> own = solver.SolveToGoal();
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(solver.n - solver.r, 24);
  EXPECT_TRUE(Reaches(board, own->presses, -1));
  EXPECT_FALSE(own->fewest);
  EXPECT_EQ(own->total, 24);  // one press in every column
  EXPECT_TRUE(engine::Log::Contains("24 free presses are too many"));
}

TEST_F(SolverSolve, ManyFreePressesAreOnlyCalledUncertainWhenFewerPressesCouldExist) {
  // Two rows, 24 columns, every column one free press (more than are tried in every combination).
  // Columns: a press switches its own column. Pairs: it switches its column and the next one, so
  // the search cannot tell how far a lone column's chain of presses really has to run.
  SolverBoard columns = LightOutBoard(2, 24);
  columns.press = {{0, 0, 1}, {0, 1, 1}, {0, -1, 1}};
  SolverBoard pairs = LightOutBoard(2, 24);
  pairs.press = {{0, 0, 1}, {0, 1, 1}, {0, -1, 1}, {1, 0, 1}, {1, 1, 1}, {1, -1, 1}};
  struct Case {
    const char* what;
    const SolverBoard* board;
    int dark;  // columns from the left that still show the first state; the others show the goal
    long long presses;
    bool fewest;
  };
  // A press moves at most two tiles of `columns` and four of `pairs`, so no solution can take
  // fewer presses than the tiles away from the goal divided by that.
  const Case cases[] = {
      {"at the goal", &columns, 0, 0, true},
      {"one column to go", &columns, 1, 1, true},
      {"two columns to go: two tiles a press", &columns, 2, 2, true},
      {"every column to go", &columns, 24, 24, true},
      {"every column of pairs to go: four tiles a press", &pairs, 24, 12, true},
      {"one column of pairs to go: a chain of 24 presses, against at least one", &pairs, 1, 24,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SolverBoard board = *c.board;
    // Tiles column by column: column k holds tiles k and 24 + k.
    for (int t = 0; t < 48; ++t) board.current[t] = (t % 24) < c.dark ? 0 : 1;
    engine::Log::ClearRecent();
    PuzzleSolver solver;
    ASSERT_TRUE(solver.InitMatrix(board));
    const std::optional<PuzzleSolution> own = solver.SolveToGoal();
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(solver.n - solver.r, 24);
    EXPECT_TRUE(Reaches(board, own->presses, -1));
    EXPECT_EQ(own->total, c.presses);
    EXPECT_EQ(own->fewest, c.fewest);
    EXPECT_EQ(engine::Log::Contains("may take more presses than needed"), !c.fewest);
    // The common goal "all lit" is the same goal here, read from the sweep of both goals.
    engine::Log::ClearRecent();
    const std::vector<PuzzleSolution> common = solver.Solve();
    const PuzzleSolution* lit = Find(common, 1);
    ASSERT_NE(lit, nullptr);
    EXPECT_TRUE(Reaches(board, lit->presses, 1));
    EXPECT_EQ(lit->total, c.presses);
    EXPECT_EQ(lit->fewest, c.fewest);
  }
}

TEST_F(SolverSolve, FreePressSearchFindsTheFewest) {
  // Three pivots all needing a press; free press 0 clears all three, the others each add a press.
  auto system = [](int frees) {
    std::vector<FreePress> free(frees);
    free[0] = {{0, 1, 2}, {1, 1, 1}};
    for (int f = 1; f < frees; ++f) free[f] = {{3}, {1}};
    return free;
  };
  const PressChoice tried = ChooseFewestPresses({1, 1, 1, 0}, system(20), 2);
  EXPECT_TRUE(tried.fewest);
  EXPECT_EQ(tried.total, 1);
  EXPECT_EQ(tried.freeValues[0], 1);
  const PressChoice searched = ChooseFewestPresses({1, 1, 1, 0}, system(21), 2);
  EXPECT_FALSE(searched.fewest);
  EXPECT_EQ(searched.total, 1);
  EXPECT_EQ(searched.pivotValues, (std::vector<int>{0, 0, 0, 0}));

  // Three states: raising the free press twice lowers pivot values (2, 2) by 2 x 1 to (0, 0).
  const PressChoice three = ChooseFewestPresses({2, 2}, {FreePress{{0, 1}, {1, 1}}}, 3);
  EXPECT_EQ(three.total, 2);
  EXPECT_EQ(three.freeValues, (std::vector<int>{2}));
}

TEST_F(SolverSolve, KernelStepsOfSmallerOrderWrapAtTheirOrder) {
  // Modulo 4 a step of order 2 adds 2: added once it takes (3, 2) to (1, 0), twice back again.
  const PressChoice once = ChooseFewestInKernel({3, 2}, {KernelStep{{0, 1}, {2, 2}, 2}}, 4);
  EXPECT_TRUE(once.fewest);
  EXPECT_EQ(once.total, 1);
  EXPECT_EQ(once.pivotValues, (std::vector<int>{1, 0}));
  EXPECT_EQ(once.freeValues, (std::vector<int>{1}));
  // Steps of order 4 and 2 together: 8 combinations, the best adds the first three times.
  const std::vector<KernelStep> steps = {{{0}, {1}, 4}, {{1}, {2}, 2}};
  const PressChoice both = ChooseFewestInKernel({1, 2}, steps, 4);
  EXPECT_EQ(both.total, 0);
  EXPECT_EQ(both.freeValues, (std::vector<int>{3, 1}));
  // 21 steps of order 2 are 2^21 combinations: searched, not tried, so not proven.
  const std::vector<KernelStep> many(21, KernelStep{{0}, {2}, 2});
  const PressChoice searched = ChooseFewestInKernel({2}, many, 4);
  EXPECT_EQ(searched.total, 0);
  EXPECT_FALSE(searched.fewest);
}

TEST_F(SolverSolve, BoardsThatMakeNoSenseAreRefused) {
  struct Refusal {
    const char* what;
    void (*spoil)(SolverBoard&);
  };
  const Refusal refusals[] = {
      {"negative rows", [](SolverBoard& b) { b.rows = -1; }},
      {"too many tiles",
       [](SolverBoard& b) {
         b = LightOutBoard(41, 40);
         b.current.assign(1640, 0);
       }},
      {"no states", [](SolverBoard& b) { b.modulus = 0; }},
      {"too many states", [](SolverBoard& b) { b.modulus = 46341; }},
      {"short states", [](SolverBoard& b) { b.current.pop_back(); }},
      {"short goals", [](SolverBoard& b) { b.goal.pop_back(); }},
      {"short holes", [](SolverBoard& b) { b.holes.assign(5, false); }},
      {"state out of range", [](SolverBoard& b) { b.current[3] = 2; }},
      {"negative goal", [](SolverBoard& b) { b.goal[0] = -1; }},
  };
  for (const Refusal& refusal : refusals) {
    SolverBoard board = LightOutBoard(3, 3);
    refusal.spoil(board);
    PuzzleSolver solver;
    ASSERT_TRUE(solver.InitMatrix(LightOutBoard(2, 2)));
    engine::Log::ClearRecent();
    EXPECT_FALSE(solver.InitMatrix(board)) << refusal.what;
    EXPECT_TRUE(engine::Log::Contains("PuzzleSolver: board refused")) << refusal.what;
    // The earlier board is forgotten too: nothing is solved from a refused description.
    EXPECT_TRUE(solver.Solve().empty()) << refusal.what;
    EXPECT_FALSE(solver.SolveToGoal().has_value()) << refusal.what;
  }
  PuzzleSolver colours;
  EXPECT_FALSE(colours.InitMatrix(ColourFlipBoard(1, 2, {0, 1}, {1, 1}, 3)));
}

TEST_F(SolverSolve, BoardWithoutItsOwnGoalSolvesCommonGoalsOnly) {
  SolverBoard board = LightOutBoard(3, 3);
  board.goal.clear();
  PuzzleSolver solver;
  ASSERT_TRUE(solver.InitMatrix(board));
  EXPECT_EQ(solver.Solve().size(), 2u);
  EXPECT_FALSE(solver.SolveToGoal().has_value());
  EXPECT_TRUE(engine::Log::Contains("has no goal of its own"));
}

}  // namespace
