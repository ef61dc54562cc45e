// Presses that bring a board to a goal, from its linear system modulo the number of states.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src/lightout/solver/ExactSystem.h"
#include "src/lightout/solver/ModMatrix.h"
#include "src/lightout/solver/SolverBoard.h"

// One solved goal: how often to press each tile, indexed like the board's tiles (c + colcount * w).
struct PuzzleSolution {
  int goal = 0;  // the state every tile reaches, or -1 for the board's own per-tile goal
  std::vector<int> presses;
  long long total = 0;  // all presses together
  bool fewest = false;  // true when no solution of this goal takes fewer presses
};

class PuzzleSolver {
 public:
  int colcount = 0;
  int rowcount = 0;
  int imgCount = 0;                     // number of tile states: the modulus of all arithmetic
  std::vector<std::vector<int>> cells;  // [column][row] current state of every tile
  int m = 0;                            // matrix rows (equations)
  int n = 0;                            // variables (presses)
  int r = 0;                            // the current pivot row during a sweep
  int np = 0;  // matrix columns; columns n and up are right-hand sides (one, except inside Solve)
  ModMatrix mat;                  // [row][physical column]
  std::vector<int> cols;          // logical column j is stored in physical column cols[j]
  int maxr = 0;                   // pivot steps a sweep may take; lowered to the rank
  std::vector<std::string> nums;  // no rule reads or writes it

  // Every goal state from 0 to imgCount - 1 in turn; the solutions of those that have one. Exact
  // for every number of states: one that is not prime (4, 6, 8, 9, 10, 12 ...) is solved over each
  // of its prime powers and the answers joined, since a pivot with an inverse may not exist there.
  std::vector<PuzzleSolution> Solve();
  // The board's own goal (SolverBoard::goal), when one was described and can be reached.
  std::optional<PuzzleSolution> SolveToGoal();

  // Writes the right-hand side for that common goal and sweeps; true when the system is consistent.
  // With a described board the matrix is rebuilt first, so every goal starts from the board's
  // system. When imgCount is not prime the answer comes from the exact system and the matrix is
  // left unswept (r = 0); Sweep and SweepStep themselves only ever take invertible pivots.
  bool SolveProblem(int goal);
  bool Sweep();
  bool SweepStep();

  int A(int i, int j) const;
  void Setmat(int i, int j, int value);

  // Describes the board: fills colcount, rowcount, imgCount, cells and the matrix. A board that
  // makes no sense is refused with a log line and leaves an empty solver with no goals to try.
  bool InitMatrix(const SolverBoard& board);
  // Rebuilds mat, cols and maxr from the described board; without one it does nothing.
  void InitMatrix();

  // The inverse of value modulo imgCount, unreduced (2 modulo 3 gives -1), or 0 when it has none.
  int Invert(int value) const;
  int Gcd(int x, int y) const;
  // x reduced into 0 .. imgCount - 1; 0 when there are no states at all.
  int Modulate(int x) const;

  // Two-state boards are kept as bit rows unless this is switched off before InitMatrix; both
  // stores give the same results, the bit rows far sooner.
  void SetBitPacking(bool on) { bitPacking_ = on; }

 private:
  bool PrepareAndSweep(int goal, const std::vector<int>* tileGoals);
  // Sets m, n and np for the board's size and checks cells and the matrix against it.
  bool ReadyToSolve();
  // Whether imgCount has zero divisors, so that the pivot steps alone could miss a solution.
  bool NeedsExactSystem() const;
  // The matrix's press columns with the given right-hand sides, solved exactly.
  ExactSystem ExactFromMatrix(const std::vector<std::vector<int>>& sides) const;
  std::vector<PuzzleSolution> SolveEveryGoalExactly();
  std::optional<PuzzleSolution> ReadExactSolution(int goal, const ExactSystem& system,
                                                  const std::vector<int>& weights) const;
  // Fills in whether the presses are proven fewest, and says so in the log when they are not.
  void JudgeFewest(PuzzleSolution& solution, bool searchedAll, const std::vector<int>& particular,
                   std::size_t choices) const;
  bool StepAtRow();
  // Sets maxr to r, the rank, once the coefficients from row r on are all zero; true when the
  // rows from r on need nothing more.
  bool RestIsConsistent();
  void MovePivot(int row, int column);
  void ClearPivotColumn();
  bool Consistent() const;
  bool BoardStillDescribed();
  void Forget();
  std::vector<PuzzleSolution> SolveEveryGoalInOneSweep();
  // Column `column` of the swept matrix, row by row.
  std::vector<int> RightSide(int column) const;
  // The solution of a goal from its reduced right-hand side (one entry per matrix row).
  PuzzleSolution ReadSolution(int goal, const std::vector<int>& side) const;
  // A number of presses no solution of the goal can go below: every tile away from its goal needs
  // a press that moves it, and one press moves at most reach_ tiles.
  // particular is a solution with every free choice at 0.
  long long FewestPossible(int goal, const std::vector<int>& particular) const;
  int TilesMovedBy(int pc, int pw) const;
  int Reduce(long long x) const;

  bool described_ = false;
  bool bitPacking_ = true;
  SolverBoard board_;
  std::vector<bool> holes_;      // per tile index; empty without a described board
  ModMatrix system_;             // the described board's matrix before any sweep
  int reach_ = 0;                // most tiles one press of the described board moves
  int rightSides_ = 1;           // right-hand side columns of the matrix being swept
  std::vector<int> products_;    // products modulo small moduli: products_[a * imgCount + b]
  int productsModulus_ = 0;      // the modulus products_ was built for
  std::vector<int> rowTerms_;    // scratch: physical columns where the pivot row is not 0
  std::vector<char> zeroBelow_;  // per physical column: zero from row r down in this sweep
};
