// Modular Gauss-Jordan elimination of a board's press system, and the presses read from its result.
#include "src/lightout/solver/PuzzleSolver.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "src/lightout/solver/BitSweep.h"
#include "src/lightout/solver/FewestPresses.h"

namespace {

constexpr char kNotInvertible[] = "Internal error - contact the author to obtain a full solver";
// Up to this modulus a table of products replaces a division per entry while clearing a column.
constexpr int kMaxProductTable = 64;

std::string BoardProblem(const SolverBoard& board) {
  if (board.rows < 0 || board.cols < 0) {
    return fmt::format("size {} x {} is negative", board.rows, board.cols);
  }
  const long long tiles = static_cast<long long>(board.rows) * board.cols;
  if (tiles > kSolverMaxTiles) {
    return fmt::format("{} x {} is more than {} tiles", board.rows, board.cols, kSolverMaxTiles);
  }
  if (board.modulus < 1 || board.modulus > kSolverMaxStates) {
    return fmt::format("{} states is not between 1 and {}", board.modulus, kSolverMaxStates);
  }
  const auto size = static_cast<std::size_t>(tiles);
  if (!board.holes.empty() && board.holes.size() != size) {
    return fmt::format("{} hole flags for {} tiles", board.holes.size(), size);
  }
  if (board.current.size() != size) {
    return fmt::format("{} current states for {} tiles", board.current.size(), size);
  }
  if (!board.goal.empty() && board.goal.size() != size) {
    return fmt::format("{} goal states for {} tiles", board.goal.size(), size);
  }
  for (std::size_t t = 0; t < size; ++t) {
    const int state = board.current[t];
    const int goal = board.goal.empty() ? 0 : board.goal[t];
    if (state < 0 || state >= board.modulus || goal < 0 || goal >= board.modulus) {
      return fmt::format("tile {} has state {} and goal {}, outside 0 .. {}", t, state, goal,
                         board.modulus - 1);
    }
  }
  return {};
}

// Adds the pivot row to every other row holding the pivot bit: one pivot step of the bit rows.
// Whole sweeps take their pivots in blocks (BitSweep.h).
void ClearBitColumn(ModMatrix& mat, int pivotRow, int column) {
  const int words = mat.Words();
  const int word = column >> 6;
  const std::uint64_t bit = static_cast<std::uint64_t>(column & 63);
  const std::uint64_t* pivot = mat.BitRow(pivotRow);
  for (int i = 0; i < mat.Rows(); ++i) {
    if (i == pivotRow) continue;
    std::uint64_t* row = mat.BitRow(i);
    if (!((row[word] >> bit) & 1u)) continue;
    for (int w = 0; w < words; ++w) row[w] ^= pivot[w];
  }
}

}  // namespace

int PuzzleSolver::Modulate(int x) const {
  return Reduce(x);
}

int PuzzleSolver::Reduce(long long x) const {
  if (imgCount <= 0) return 0;  // no states to reduce into, and x mod 0 would trap
  if (x >= 0) return static_cast<int>(x % imgCount);
  const long long q = (-x) % imgCount;
  return q != 0 ? static_cast<int>(imgCount - q) : 0;
}

int PuzzleSolver::Gcd(int x, int y) const {
  if (y == 0 || x == y) return x;
  int result = y;
  if (y < x) x = x % y;
  while (x > 0) {
    result = result % x;
    if (result == 0) break;
    x = x % result;
  }
  return x > 0 ? x : result;
}

int PuzzleSolver::Invert(int value) const {
  if (value < 2) return value;
  if (imgCount == 0 || value == imgCount) return 0;
  if (Gcd(value, imgCount) != 1) return 0;
  // Extended Euclid; the result stays unreduced (it may be negative) and Setmat reduces products.
  long long a = imgCount;
  long long c = value;
  long long s = 1;
  long long t = 0;
  while (c > 1) {
    const long long q = a / c;
    const long long nextS = t - s * q;
    t = s;
    s = nextS;
    const long long nextC = a - c * q;
    a = c;
    c = nextC;
  }
  return static_cast<int>(s);
}

int PuzzleSolver::A(int i, int j) const {
  if (i < 0 || i >= mat.Rows() || j < 0 || j >= static_cast<int>(cols.size())) return 0;
  const int column = cols[j];
  if (column < 0 || column >= mat.Cols()) return 0;
  return mat.Get(i, column);
}

void PuzzleSolver::Setmat(int i, int j, int value) {
  const bool inside = i >= 0 && i < mat.Rows() && j >= 0 && j < static_cast<int>(cols.size()) &&
                      cols[j] >= 0 && cols[j] < mat.Cols();
  if (!inside) {
    engine::Log::Error(fmt::format("PuzzleSolver: no matrix entry at row {}, column {}", i, j));
    return;
  }
  mat.Set(i, cols[j], Modulate(value));
}

bool PuzzleSolver::InitMatrix(const SolverBoard& board) {
  const std::string problem = BoardProblem(board);
  if (!problem.empty()) {
    engine::Log::Error("PuzzleSolver: board refused: " + problem);
    Forget();
    return false;
  }
  board_ = board;
  described_ = true;
  reach_ = 0;
  colcount = board.cols;
  rowcount = board.rows;
  imgCount = board.modulus;
  const int tiles = colcount * rowcount;
  holes_.assign(tiles, false);
  for (int t = 0; t < static_cast<int>(board.holes.size()); ++t) holes_[t] = board.holes[t];
  cells.assign(colcount, std::vector<int>(rowcount, 0));
  for (int c = 0; c < colcount; ++c) {
    for (int w = 0; w < rowcount; ++w) cells[c][w] = board.current[c + colcount * w];
  }

  // Column p holds what a press of tile p adds to every tile; holes are never pressed and never
  // need to reach a goal, so their column and their row stay empty.
  system_.Reset(tiles, tiles + 1, imgCount == 2 && bitPacking_);
  for (int pw = 0; pw < rowcount; ++pw) {
    for (int pc = 0; pc < colcount; ++pc) {
      const int press = pc + colcount * pw;
      if (holes_[press]) continue;
      for (const PressEffect& effect : board.press) {
        const long long tc = static_cast<long long>(pc) + effect.dc;
        const long long tw = static_cast<long long>(pw) + effect.dr;
        if (tc < 0 || tc >= colcount || tw < 0 || tw >= rowcount) continue;
        const int tile = static_cast<int>(tc + colcount * tw);
        if (holes_[tile]) continue;
        system_.Set(tile, press,
                    Reduce(static_cast<long long>(system_.Get(tile, press)) + effect.steps));
      }
      reach_ = std::max(reach_, TilesMovedBy(pc, pw));
    }
  }
  InitMatrix();
  return true;
}

int PuzzleSolver::TilesMovedBy(int pc, int pw) const {
  const int press = pc + colcount * pw;
  std::vector<int> moved;
  for (const PressEffect& effect : board_.press) {
    const long long tc = static_cast<long long>(pc) + effect.dc;
    const long long tw = static_cast<long long>(pw) + effect.dr;
    if (tc < 0 || tc >= colcount || tw < 0 || tw >= rowcount) continue;
    const int tile = static_cast<int>(tc + colcount * tw);
    // Two effects on one tile may add up to a whole turn of the states, and move it not at all.
    if (system_.Get(tile, press) == 0) continue;
    if (std::find(moved.begin(), moved.end(), tile) == moved.end()) moved.push_back(tile);
  }
  return static_cast<int>(moved.size());
}

long long PuzzleSolver::FewestPossible(int goal, const std::vector<int>& particular) const {
  if (!described_) {
    // Without the board only the system is known: a goal that needs any press needs at least one.
    for (int p : particular) {
      if (p != 0) return 1;
    }
    return 0;
  }
  long long away = 0;
  for (int c = 0; c < colcount; ++c) {
    for (int w = 0; w < rowcount; ++w) {
      const int tile = c + colcount * w;
      if (holes_[tile]) continue;
      const long long target = goal < 0 ? board_.goal[tile] : goal;
      if (Reduce(target - cells[c][w]) != 0) ++away;
    }
  }
  if (away == 0 || reach_ == 0) return 0;
  return (away + reach_ - 1) / reach_;
}

void PuzzleSolver::InitMatrix() {
  if (!described_) return;
  m = n = colcount * rowcount;
  rightSides_ = 1;
  np = n + rightSides_;
  mat = system_;
  cols.resize(np);
  std::iota(cols.begin(), cols.end(), 0);
  maxr = std::min(m, n);
  r = 0;
}

void PuzzleSolver::Forget() {
  described_ = false;
  board_ = SolverBoard{};
  holes_.clear();
  system_.Reset(0, 0, false);
  colcount = rowcount = imgCount = 0;
  cells.clear();
  m = n = r = np = maxr = 0;
  mat.Reset(0, 0, false);
  cols.clear();
}

bool PuzzleSolver::BoardStillDescribed() {
  if (!described_) return false;
  if (colcount == board_.cols && rowcount == board_.rows && imgCount == board_.modulus) return true;
  engine::Log::Warning(
      "PuzzleSolver: the board's size or states changed since it was described; the matrix is "
      "swept as it stands");
  described_ = false;
  holes_.clear();
  return false;
}

bool PuzzleSolver::Consistent() const {
  if (imgCount < 1) {
    engine::Log::Error(fmt::format("PuzzleSolver: {} states leave nothing to solve", imgCount));
    return false;
  }
  if (m < 0 || n < 0 || np != n + rightSides_ || mat.Rows() != m || mat.Cols() != np) {
    engine::Log::Error(
        fmt::format("PuzzleSolver: the matrix is {} x {}, not {} x {} with {} presses", mat.Rows(),
                    mat.Cols(), m, n + rightSides_, n));
    return false;
  }
  if (mat.Packed() && imgCount != 2) {
    engine::Log::Error(
        fmt::format("PuzzleSolver: a two-state matrix cannot hold {} states", imgCount));
    return false;
  }
  // The elimination trusts every entry to be reduced; a bit row cannot hold anything else.
  for (int i = 0; !mat.Packed() && i < m; ++i) {
    const int* row = mat.Row(i);
    for (int j = 0; j < np; ++j) {
      if (row[j] < 0 || row[j] >= imgCount) {
        engine::Log::Error(
            fmt::format("PuzzleSolver: matrix entry {} at row {}, column {} is outside 0 .. {}",
                        row[j], i, j, imgCount - 1));
        return false;
      }
    }
  }
  bool permutation = static_cast<int>(cols.size()) == np;
  for (int k = n; permutation && k < np; ++k) permutation = cols[k] == k;
  std::vector<bool> seen(permutation ? np : 0, false);
  for (int j = 0; permutation && j < np; ++j) {
    permutation = cols[j] >= 0 && cols[j] < np && !seen[cols[j]];
    if (permutation) seen[cols[j]] = true;
  }
  if (!permutation) {
    engine::Log::Error(fmt::format(
        "PuzzleSolver: cols is not an order of the columns 0 .. {} ending in {}", np - 1, n));
    return false;
  }
  return true;
}

std::vector<PuzzleSolution> PuzzleSolver::Solve() {
  if (NeedsExactSystem()) return SolveEveryGoalExactly();
  if (BoardStillDescribed()) return SolveEveryGoalInOneSweep();
  // Each sweep reduces the matrix in place, so the next goal starts from this copy of the matrix
  // filled by hand.
  const ModMatrix startMat = mat;
  const std::vector<int> startCols = cols;
  const int startMaxr = maxr;
  std::vector<PuzzleSolution> solutions;
  for (int goal = 0; goal < imgCount; ++goal) {
    if (goal > 0) {
      mat = startMat;
      cols = startCols;
      maxr = startMaxr;
    }
    if (!SolveProblem(goal)) continue;
    solutions.push_back(ReadSolution(goal, RightSide(n)));
  }
  return solutions;
}

// Goal g asks every tile to move g - current steps: that is the right-hand side "- current" plus g
// times "1 on every tile". Both sides go through one sweep, and each goal's reduced right-hand side
// is read as the same sum afterwards.
std::vector<PuzzleSolution> PuzzleSolver::SolveEveryGoalInOneSweep() {
  InitMatrix();
  if (!Consistent()) return {};
  rightSides_ = 2;
  np = n + rightSides_;
  mat.Reset(m, np, system_.Packed());
  mat.CopyColumns(system_, n);
  cols.resize(np);
  std::iota(cols.begin(), cols.end(), 0);
  for (int c = 0; c < colcount; ++c) {
    for (int w = 0; w < rowcount; ++w) {
      const int tile = c + colcount * w;
      if (holes_[tile]) continue;
      mat.Set(tile, n, Reduce(-static_cast<long long>(cells[c][w])));
      mat.Set(tile, n + 1, Reduce(1));
    }
  }
  std::vector<PuzzleSolution> solutions;
  if (!Sweep()) return solutions;
  const std::vector<int> fromCurrent = RightSide(n);
  const std::vector<int> perGoal = RightSide(n + 1);
  std::vector<int> side(fromCurrent.size());
  for (int goal = 0; goal < imgCount; ++goal) {
    bool reachable = true;
    for (std::size_t p = 0; p < side.size(); ++p) {
      side[p] = Reduce(fromCurrent[p] + static_cast<long long>(goal) * perGoal[p]);
      // Rows past the rank say 0 = side: a goal whose side is not 0 there cannot be reached.
      if (static_cast<int>(p) >= r && side[p] != 0) reachable = false;
    }
    if (reachable) solutions.push_back(ReadSolution(goal, side));
  }
  return solutions;
}

std::vector<int> PuzzleSolver::RightSide(int column) const {
  std::vector<int> side(static_cast<std::size_t>(std::max(m, 0)));
  for (int p = 0; p < m; ++p) side[p] = mat.Get(p, column);
  return side;
}

std::optional<PuzzleSolution> PuzzleSolver::SolveToGoal() {
  if (!BoardStillDescribed()) {
    engine::Log::Warning("PuzzleSolver: no board is described, so there is no goal to solve for");
    return std::nullopt;
  }
  if (board_.goal.empty()) {
    engine::Log::Warning("PuzzleSolver: the described board has no goal of its own");
    return std::nullopt;
  }
  if (NeedsExactSystem()) {
    InitMatrix();
    if (!ReadyToSolve()) return std::nullopt;
    std::vector<int> side(n, 0);
    for (int t = 0; t < n; ++t) {
      if (!holes_[t]) side[t] = Reduce(board_.goal[t] - static_cast<long long>(board_.current[t]));
    }
    return ReadExactSolution(-1, ExactFromMatrix({side}), {1});
  }
  if (!PrepareAndSweep(0, &board_.goal)) return std::nullopt;
  return ReadSolution(-1, RightSide(n));
}

bool PuzzleSolver::NeedsExactSystem() const {
  return imgCount > 1 && !IsPrime(imgCount);
}

ExactSystem PuzzleSolver::ExactFromMatrix(const std::vector<std::vector<int>>& sides) const {
  // Row operations keep a system's solutions, so a matrix already swept reads as well as a fresh
  // one: press p is physical column p either way.
  std::vector<int> coefficients(static_cast<std::size_t>(m) * n);
  for (int i = 0; i < m; ++i) {
    for (int p = 0; p < n; ++p) coefficients[static_cast<std::size_t>(i) * n + p] = mat.Get(i, p);
  }
  return ExactSystem(coefficients, m, n, sides, imgCount);
}

// As in the single sweep of every goal: goal g is the side "- current" plus g times "1 on every
// tile".
std::vector<PuzzleSolution> PuzzleSolver::SolveEveryGoalExactly() {
  if (BoardStillDescribed()) InitMatrix();
  if (!ReadyToSolve()) return {};
  std::vector<int> fromCurrent(n, 0);
  std::vector<int> perGoal(n, 0);
  for (int c = 0; c < colcount; ++c) {
    for (int w = 0; w < rowcount; ++w) {
      const int tile = c + colcount * w;
      if (!holes_.empty() && holes_[tile]) continue;
      fromCurrent[tile] = Reduce(-static_cast<long long>(cells[c][w]));
      perGoal[tile] = 1;
    }
  }
  const ExactSystem system = ExactFromMatrix({fromCurrent, perGoal});
  std::vector<PuzzleSolution> solutions;
  for (int goal = 0; goal < imgCount; ++goal) {
    if (std::optional<PuzzleSolution> s = ReadExactSolution(goal, system, {1, goal})) {
      solutions.push_back(std::move(*s));
    }
  }
  return solutions;
}

std::optional<PuzzleSolution> PuzzleSolver::ReadExactSolution(
    int goal, const ExactSystem& system, const std::vector<int>& weights) const {
  std::optional<std::vector<int>> particular = system.Solve(weights);
  if (!particular) return std::nullopt;
  const PressChoice choice = ChooseFewestInKernel(*particular, system.Kernel(), imgCount);
  PuzzleSolution solution;
  solution.goal = goal;
  solution.presses = choice.pivotValues;
  solution.total = choice.total;
  JudgeFewest(solution, choice.fewest, *particular, system.Kernel().size());
  return solution;
}

void PuzzleSolver::JudgeFewest(PuzzleSolution& solution, bool searchedAll,
                               const std::vector<int>& particular, std::size_t choices) const {
  // However many free choices were left untried, no solution takes fewer presses than the least
  // that could touch every tile still away from its goal.
  solution.fewest = searchedAll || solution.total <= FewestPossible(solution.goal, particular);
  if (!solution.fewest) {
    engine::Log::Info(fmt::format(
        "PuzzleSolver: {} free presses are too many to try every combination; goal {} may take "
        "more presses than needed",
        choices, solution.goal));
  }
}

bool PuzzleSolver::SolveProblem(int goal) {
  return PrepareAndSweep(goal, nullptr);
}

bool PuzzleSolver::PrepareAndSweep(int goal, const std::vector<int>* tileGoals) {
  if (BoardStillDescribed()) InitMatrix();
  if (!ReadyToSolve()) return false;
  for (int c = 0; c < colcount; ++c) {
    for (int w = 0; w < rowcount; ++w) {
      const int tile = c + colcount * w;
      const bool hole = !holes_.empty() && holes_[tile];
      const long long target = tileGoals ? (*tileGoals)[tile] : goal;
      mat.Set(tile, n, hole ? 0 : Reduce(target - cells[c][w]));
    }
  }
  if (NeedsExactSystem()) {
    r = 0;
    return ExactFromMatrix({RightSide(n)}).Solve({1}).has_value();
  }
  return Sweep();
}

bool PuzzleSolver::ReadyToSolve() {
  const long long tiles = static_cast<long long>(colcount) * rowcount;
  if (colcount < 0 || rowcount < 0 || tiles > kSolverMaxTiles) {
    engine::Log::Error(
        fmt::format("PuzzleSolver: a board of {} x {} tiles cannot be solved", colcount, rowcount));
    return false;
  }
  m = n = static_cast<int>(tiles);
  np = n + 1;
  bool cellsFit = static_cast<int>(cells.size()) == colcount;
  for (std::size_t c = 0; cellsFit && c < cells.size(); ++c) {
    cellsFit = static_cast<int>(cells[c].size()) == rowcount;
  }
  if (!cellsFit) {
    engine::Log::Error(
        fmt::format("PuzzleSolver: cells does not hold {} columns of {} rows", colcount, rowcount));
    return false;
  }
  return Consistent();
}

bool PuzzleSolver::Sweep() {
  r = 0;
  if (maxr <= 0) return true;
  if (!Consistent()) return false;
  zeroBelow_.assign(np, 0);
  if (mat.Packed()) {
    r = SweepBitRows(mat, cols, 0, maxr, n, zeroBelow_);
    return r == maxr || RestIsConsistent();
  }
  while (true) {
    if (!StepAtRow()) return false;
    if (r == maxr) return true;
    ++r;
    if (r >= maxr) return true;
  }
}

bool PuzzleSolver::SweepStep() {
  if (r < 0) {
    engine::Log::Error(fmt::format("PuzzleSolver: no pivot row {}", r));
    return false;
  }
  if (!Consistent()) return false;
  zeroBelow_.assign(np, 0);  // a step on its own knows nothing of earlier steps
  return StepAtRow();
}

bool PuzzleSolver::StepAtRow() {
  if (r < n) {
    // Column by column, and within a column row by row: the first invertible entry is the pivot.
    // A column found zero from row r down stays zero there for the rest of the sweep (every pivot
    // row below has a zero in it), so it is not read again: a board full of holes has many.
    bool allZero = true;
    for (int k = r; k < n; ++k) {
      const int column = cols[k];
      if (zeroBelow_[column]) continue;
      bool columnZero = true;
      for (int j = r; j < m; ++j) {
        const int b = mat.Get(j, column);
        if (b == 0) continue;
        allZero = false;
        columnZero = false;
        const int c = Invert(b);
        if (c == 0) continue;
        if (c != 1) {
          for (int l = r; l < np; ++l) {
            mat.Set(j, cols[l], Reduce(static_cast<long long>(mat.Get(j, cols[l])) * c));
          }
        }
        MovePivot(j, k);
        ClearPivotColumn();
        return true;
      }
      if (columnZero) zeroBelow_[column] = 1;
    }
    if (!allZero) {
      engine::Log::Error(kNotInvertible);
      return false;
    }
  }
  return RestIsConsistent();
}

bool PuzzleSolver::RestIsConsistent() {
  // The rest of the coefficients is zero: r is the rank, and every remaining equation must already
  // be satisfied. With several right-hand sides each goal's combination is checked by its reader.
  maxr = r;
  if (rightSides_ > 1) return true;
  for (int k = n; k < np; ++k) {
    for (int j = r; j < m; ++j) {
      if (mat.Get(j, cols[k]) != 0) return false;
    }
  }
  return true;
}

void PuzzleSolver::MovePivot(int row, int column) {
  mat.SwapRows(row, r);
  std::swap(cols[column], cols[r]);
}

void PuzzleSolver::ClearPivotColumn() {
  const int pivotColumn = cols[r];
  if (mat.Packed()) {
    ClearBitColumn(mat, r, pivotColumn);
    return;
  }

  const int* pivot = mat.Row(r);
  rowTerms_.clear();
  for (int l = 0; l < np; ++l) {
    if (pivot[l] != 0) rowTerms_.push_back(l);
  }
  const bool table = imgCount <= kMaxProductTable;
  if (table && productsModulus_ != imgCount) {
    products_.resize(static_cast<std::size_t>(imgCount) * imgCount);
    for (int a = 0; a < imgCount; ++a) {
      for (int b = 0; b < imgCount; ++b) products_[a * imgCount + b] = a * b % imgCount;
    }
    productsModulus_ = imgCount;
  }
  for (int i = 0; i < m; ++i) {
    if (i == r) continue;
    int* row = mat.Row(i);
    const int factor = row[pivotColumn];
    if (factor == 0) continue;
    // Adding (imgCount - factor) times the pivot row clears the pivot column of this row.
    const int negated = imgCount - factor;
    if (table) {
      const int* times = &products_[static_cast<std::size_t>(negated) * imgCount];
      for (int l : rowTerms_) {
        int value = row[l] + times[pivot[l]];
        if (value >= imgCount) value -= imgCount;
        row[l] = value;
      }
    } else {
      for (int l : rowTerms_) row[l] = Reduce(row[l] + static_cast<long long>(negated) * pivot[l]);
    }
  }
}

PuzzleSolution PuzzleSolver::ReadSolution(int goal, const std::vector<int>& side) const {
  PuzzleSolution solution;
  solution.goal = goal;
  solution.presses.assign(n, 0);

  // With every free press at 0, a pivot press is the right-hand side of its row.
  std::vector<int> ix(n, 0);
  for (int j = 0; j < n; ++j) ix[cols[j]] = j;
  for (int c = 0; c < colcount; ++c) {
    for (int w = 0; w < rowcount; ++w) {
      const int p = ix[c + colcount * w];
      if (p < r) solution.presses[c + colcount * w] = side[p];
    }
  }

  // Free presses that change no pivot only ever add presses; the others are chosen below.
  std::vector<int> freeColumns;
  for (int k = r; k < n; ++k) {
    for (int p = 0; p < r; ++p) {
      if (A(p, k) != 0) {
        freeColumns.push_back(k);
        break;
      }
    }
  }

  PressChoice choice;
  if (mat.Packed()) {
    const std::size_t words = (static_cast<std::size_t>(r) + 63) / 64;
    std::vector<std::uint64_t> base(words, 0);
    std::vector<std::vector<std::uint64_t>> free(freeColumns.size(),
                                                 std::vector<std::uint64_t>(words, 0));
    for (int p = 0; p < r; ++p) {
      const std::uint64_t bit = std::uint64_t{1} << (p & 63);
      if (side[p]) base[p >> 6] |= bit;
      for (std::size_t f = 0; f < freeColumns.size(); ++f) {
        if (A(p, freeColumns[f])) free[f][p >> 6] |= bit;
      }
    }
    choice = ChooseFewestPressesBits(r, base, free);
  } else {
    std::vector<int> base(r);
    for (int p = 0; p < r; ++p) base[p] = side[p];
    std::vector<FreePress> free(freeColumns.size());
    for (std::size_t f = 0; f < freeColumns.size(); ++f) {
      for (int p = 0; p < r; ++p) {
        const int coefficient = A(p, freeColumns[f]);
        if (coefficient == 0) continue;
        free[f].pivots.push_back(p);
        free[f].coefficients.push_back(coefficient);
      }
    }
    choice = ChooseFewestPresses(std::move(base), free, imgCount);
  }

  const std::vector<int> particular = solution.presses;
  for (int p = 0; p < r; ++p) solution.presses[cols[p]] = choice.pivotValues[p];
  for (std::size_t f = 0; f < freeColumns.size(); ++f) {
    solution.presses[cols[freeColumns[f]]] = choice.freeValues[f];
  }
  solution.total = choice.total;
  JudgeFewest(solution, choice.fewest, particular, freeColumns.size());
  return solution;
}
