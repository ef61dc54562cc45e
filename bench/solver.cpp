// Solver speed: light-out boards beside M4RI on the same systems, and every shipped level.
#include <benchmark/benchmark.h>
#include <m4ri/m4ri.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "src/lightout/solver/PuzzleSolver.h"

namespace {

constexpr int kSizes[] = {5, 9, 15, 19, 25, 31, 35, 40};

// The augmented system of a board over GF(2), built straight from the press rule.
mzd_t* M4riSystem(const SolverBoard& board, int goal) {
  const int tiles = board.rows * board.cols;
  mzd_t* system = mzd_init(tiles, tiles + 1);
  for (int pw = 0; pw < board.rows; ++pw) {
    for (int pc = 0; pc < board.cols; ++pc) {
      for (const PressEffect& e : board.press) {
        const int tc = pc + e.dc;
        const int tw = pw + e.dr;
        if (tc < 0 || tc >= board.cols || tw < 0 || tw >= board.rows) continue;
        const int tile = tc + board.cols * tw;
        const int press = pc + board.cols * pw;
        mzd_write_bit(system, tile, press, mzd_read_bit(system, tile, press) ^ (e.steps & 1));
      }
    }
  }
  for (int t = 0; t < tiles; ++t) mzd_write_bit(system, t, tiles, (goal - board.current[t]) & 1);
  return system;
}

// Describe the board and solve every goal, as a caller would: the figure that matters to the game.
void BM_Solve(benchmark::State& state) {
  const SolverBoard board =
      LightOutBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
  long long presses = 0;
  int free = 0;
  for (auto _ : state) {
    PuzzleSolver solver;
    solver.InitMatrix(board);
    std::vector<PuzzleSolution> solutions = solver.Solve();
    benchmark::DoNotOptimize(solutions.data());
    if (solutions.size() != 2 || !solutions[1].fewest)
      state.SkipWithError("all-on goal not solved");
    presses = solutions.empty() ? 0 : solutions.back().total;
    free = solver.n - solver.r;
  }
  state.counters["presses"] = static_cast<double>(presses);
  state.counters["free"] = free;
}

// One goal reduced from the board's system: the matrix is copied in and swept, like M4RI below.
void Reduce(benchmark::State& state, bool bitPacking) {
  const SolverBoard board =
      LightOutBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
  PuzzleSolver solver;
  solver.SetBitPacking(bitPacking);
  solver.InitMatrix(board);
  for (auto _ : state) {
    const bool solved = solver.SolveProblem(1);
    benchmark::DoNotOptimize(solved);
  }
  mzd_t* reference = M4riSystem(board, 1);
  if (mzd_echelonize(reference, 1) != solver.r) state.SkipWithError("rank differs from M4RI's");
  mzd_free(reference);
  state.counters["rank"] = solver.r;
}

void BM_ReduceBitRows(benchmark::State& state) {
  Reduce(state, true);
}
void BM_ReducePlainRows(benchmark::State& state) {
  Reduce(state, false);
}

// M4RI's reduced row echelon form of the same augmented matrix, copied in each time.
void M4ri(benchmark::State& state, rci_t (*echelonize)(mzd_t*, int)) {
  const SolverBoard board =
      LightOutBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
  mzd_t* system = M4riSystem(board, 1);
  mzd_t* work = mzd_init(system->nrows, system->ncols);
  rci_t rank = 0;
  for (auto _ : state) {
    mzd_copy(work, system);
    rank = echelonize(work, 1);
    benchmark::DoNotOptimize(work->rows);
  }
  state.counters["rank"] = rank;
  mzd_free(work);
  mzd_free(system);
}

void BM_M4riEchelonize(benchmark::State& state) {
  M4ri(state, mzd_echelonize);
}
void BM_M4riPluq(benchmark::State& state) {
  M4ri(state, mzd_echelonize_pluq);
}
// The Method of the Four Russians itself, with M4RI choosing its table size (k = 0): the fastest of
// M4RI's reductions at these sizes.
rci_t EchelonizeM4ri(mzd_t* a, int full) {
  return mzd_echelonize_m4ri(a, full, 0);
}
void BM_M4riM4ri(benchmark::State& state) {
  M4ri(state, EchelonizeM4ri);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : kSizes) b->Arg(size);
  b->Unit(benchmark::kMicrosecond);
}

// Light out with more than two states: a press moves its tile and the four around it one state on.
// A number of states that is not prime goes through the exact system, prime powers and all.
void BM_SolveStates(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  SolverBoard board = LightOutBoard(size, size);
  board.modulus = static_cast<int>(state.range(1));
  for (auto _ : state) {
    PuzzleSolver solver;
    solver.InitMatrix(board);
    std::vector<PuzzleSolution> solutions = solver.Solve();
    benchmark::DoNotOptimize(solutions.data());
    if (solutions.empty()) state.SkipWithError("no goal solved");
  }
}

BENCHMARK(BM_Solve)->Apply(Sizes);
BENCHMARK(BM_SolveStates)
    ->ArgsProduct({{5, 9, 15, 19, 25}, {3, 4, 6, 12}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReduceBitRows)->Apply(Sizes);
BENCHMARK(BM_ReducePlainRows)->Apply(Sizes);
BENCHMARK(BM_M4riEchelonize)->Apply(Sizes);
BENCHMARK(BM_M4riPluq)->Apply(Sizes);
BENCHMARK(BM_M4riM4ri)->Apply(Sizes);

// A shipped light-out level read the way the board reads it: a 0 is a hole, any other digit a tile,
// every tile starts dark and the goal is all lit.
std::optional<SolverBoard> ReadLevel(const std::filesystem::path& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  int rows = -1;
  int cols = -1;
  std::vector<bool> holes;
  int row = 0;
  std::string line;
  while (std::getline(file, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) continue;
    if (line.rfind("ROWS", 0) == 0) {
      rows = std::atoi(line.c_str() + 4);
    } else if (line.rfind("COLS", 0) == 0) {
      cols = std::atoi(line.c_str() + 4);
      if (rows < 1 || cols < 1 || static_cast<long long>(rows) * cols > kSolverMaxTiles) {
        return std::nullopt;
      }
      holes.assign(rows * cols, true);
    } else if (line.rfind("STARS", 0) != 0) {
      if (cols < 1 || row >= rows) return std::nullopt;
      std::stringstream pieces(line);
      std::string piece;
      int col = 0;
      while (std::getline(pieces, piece, ',')) {
        if (piece.empty()) continue;
        if (col >= cols || piece[0] < '0' || piece[0] > '9') return std::nullopt;
        holes[col + cols * row] = piece[0] == '0';
        ++col;
      }
      ++row;
    }
  }
  if (cols < 1) return std::nullopt;
  return LightOutBoard(rows, cols, holes);
}

void BM_Level(benchmark::State& state, const SolverBoard& board) {
  long long presses = 0;
  int free = 0;
  for (auto _ : state) {
    PuzzleSolver solver;
    solver.InitMatrix(board);
    std::vector<PuzzleSolution> solutions = solver.Solve();
    benchmark::DoNotOptimize(solutions.data());
    if (solutions.size() != 2) state.SkipWithError("level cannot be solved");
    presses = solutions.empty() ? 0 : solutions.back().total;
    free = solver.n - solver.r;
  }
  // A hole can never be pressed, so its press is no free choice of the player's.
  free -= static_cast<int>(std::count(board.holes.begin(), board.holes.end(), true));
  state.counters["presses"] = static_cast<double>(presses);
  state.counters["free"] = free;
}

// Registers one run per shipped level; returns how many there are.
int RegisterLevels() {
  const std::filesystem::path folder =
      std::filesystem::path(QUILTRA_RESOURCES) / "TextFiles" / "Invert";
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return std::atoi(a.stem().c_str()) < std::atoi(b.stem().c_str());
  });
  int count = 0;
  for (const auto& file : files) {
    const std::optional<SolverBoard> board = ReadLevel(file);
    if (!board) {
      std::fprintf(stderr, "bench_solver: %s is not a level I can read; skipped\n", file.c_str());
      continue;
    }
    const std::string name = "BM_Level/" + file.stem().string() + "/" +
                             std::to_string(board->rows) + "x" + std::to_string(board->cols);
    benchmark::RegisterBenchmark(name.c_str(), BM_Level, *board)->Unit(benchmark::kMicrosecond);
    ++count;
  }
  return count;
}

// Passes every run on to the usual reporter and remembers the slowest level.
class SlowestLevel : public benchmark::BenchmarkReporter {
 public:
  explicit SlowestLevel(benchmark::BenchmarkReporter* inner) : inner_(inner) {}

  bool ReportContext(const Context& context) override { return inner_->ReportContext(context); }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_name.function_name.rfind("BM_Level/", 0) != 0 || run.error_occurred) continue;
      // With repetitions the median stands for the level; otherwise its single run does.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration || median) {
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    inner_->ReportRuns(runs);
  }

  void Finalize() override {
    inner_->Finalize();
    const auto slowest =
        std::max_element(times_.begin(), times_.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    if (slowest != times_.end()) {
      std::fprintf(stderr, "slowest of %zu shipped levels: %s, %.1f us\n", times_.size(),
                   slowest->first.c_str(), slowest->second);
    }
  }

 private:
  benchmark::BenchmarkReporter* inner_;
  std::map<std::string, double> times_;  // microseconds, by level run name
};

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetQuiet(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (RegisterLevels() == 0) {
    std::fprintf(
        stderr, "bench_solver: no light-out levels under %s/TextFiles/Invert; level runs skipped\n",
        QUILTRA_RESOURCES);
  }
  std::unique_ptr<benchmark::BenchmarkReporter> display(benchmark::CreateDefaultDisplayReporter());
  SlowestLevel reporter(display.get());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
