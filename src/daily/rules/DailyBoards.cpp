// The daily puzzle's boards: a seeded generator of our own (every platform draws the same numbers,
// which the standard library's distributions do not promise), symmetric shapes, and a fairness
// check of each board against its size.
#include "src/daily/rules/DailyBoards.h"

#include <cstdint>

#include "src/lightout/solver/PuzzleSolver.h"
#include "src/lightout/solver/SolverBoard.h"
#include "src/tools/rules/EditorRules.h"

namespace daily {

namespace {

using tools::kFirstColour;
using tools::kLastColour;
using tools::LightOutStarLimits;
using tools::PatternStarLimits;
using tools::StarLimits;

using Table = std::vector<std::vector<int>>;

// SplitMix64: a small generator whose every output is fixed by its seed.
class DayRandom {
 public:
  explicit DayRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [low, high]; the bias of the remainder is below one in 2^56 for these ranges.
  int Between(int low, int high) { return low + int(Next() % std::uint64_t(high - low + 1)); }

 private:
  std::uint64_t state_;
};

std::uint64_t Seed(long long day, std::uint64_t salt) {
  return std::uint64_t(day) * 0xD1B54A32D192ED03ull ^ salt;
}

Table Filled(int rows, int cols, int value) {
  return Table(std::size_t(rows), std::vector<int>(std::size_t(cols), value));
}

// A left-right mirrored picture in three colours of the table.
Table MirroredPicture(DayRandom& random, int size) {
  int colours[3];
  for (int i = 0; i < 3; ++i) {
    bool fresh = false;
    while (!fresh) {
      colours[i] = random.Between(kFirstColour, kLastColour);
      fresh = true;
      for (int j = 0; j < i; ++j) fresh = fresh && colours[j] != colours[i];
    }
  }
  Table picture = Filled(size, size, colours[0]);
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < (size + 1) / 2; ++c) {
      // Mostly the ground colour, a figure in the second, a few accents in the third.
      const int pick = random.Between(0, 9);
      const int colour = pick < 5 ? colours[0] : pick < 8 ? colours[1] : colours[2];
      picture[std::size_t(r)][std::size_t(c)] = colour;
      picture[std::size_t(r)][std::size_t(size - 1 - c)] = colour;
    }
  }
  return picture;
}

void MakePicture(DailyBoards& boards, long long day) {
  DayRandom random(Seed(day, 0x5049435455524553ull));
  const int size = random.Between(4, 6);
  boardcode::SharedBoard& b = boards.picture;
  b.kind = boardcode::BoardKind::Picture;
  b.rows = b.cols = size;
  b.cells = MirroredPicture(random, size);
  const int tiles = size * size;
  // A start far easier or harder than a random one is drawn again; the draws are the day's too.
  for (int attempt = 0; attempt < 64; ++attempt) {
    b.start = Filled(size, size, kFirstColour);
    for (auto& row : b.start)
      for (int& v : row) v = random.Between(kFirstColour, kLastColour);
    boards.pictureTaps = TapsToTargets(b.start, b.cells, kLastColour);
    if (boards.pictureTaps >= kDailyFewestTapsPerTile * tiles &&
        boards.pictureTaps <= kDailyMostTapsPerTile * tiles)
      break;
  }
  const StarLimits limits = PatternStarLimits(tiles);
  b.star1 = limits.star1;
  b.star2 = limits.star2;
  b.star3 = limits.star3;
}

// A square light-out board with holes mirrored left to right (plain: the full 5 x 5), kept when the
// solver proves its fewest presses and they are fair for its tiles.
bool TryLightOut(DailyBoards& boards, DayRandom& random, bool plain) {
  const int size = plain ? 5 : random.Between(5, 7);
  Table cells = Filled(size, size, 1);
  const int holes = plain ? 0 : random.Between(1, size + 1);
  for (int h = 0; h < holes; ++h) {
    const int r = random.Between(0, size - 1), c = random.Between(0, (size - 1) / 2);
    cells[std::size_t(r)][std::size_t(c)] = 0;
    cells[std::size_t(r)][std::size_t(size - 1 - c)] = 0;
  }
  std::vector<bool> holeFlags;
  int tiles = 0;
  for (const auto& row : cells) {
    for (int v : row) {
      holeFlags.push_back(v == 0);
      tiles += v;
    }
  }
  PuzzleSolver solver;
  if (!solver.InitMatrix(LightOutBoard(size, size, holeFlags))) return false;
  const std::optional<PuzzleSolution> solution = solver.SolveToGoal();
  if (!solution || !solution->fewest) return false;
  if (solution->total < kDailyFewestPressShare * tiles ||
      solution->total > kDailyMostPressShare * tiles)
    return false;
  boardcode::SharedBoard& b = boards.lightOut;
  b.kind = boardcode::BoardKind::LightOut;
  b.rows = b.cols = size;
  b.cells = std::move(cells);
  const StarLimits limits = LightOutStarLimits(solution->total);
  b.star1 = limits.star1;
  b.star2 = limits.star2;
  b.star3 = limits.star3;
  boards.lightOutFewest = solution->total;
  boards.lightOutPresses = solution->presses;
  return true;
}

void MakeLightOut(DailyBoards& boards, long long day) {
  DayRandom random(Seed(day, 0x4C494748544F5554ull));
  for (int attempt = 0; attempt < 256; ++attempt) {
    if (TryLightOut(boards, random, false)) return;
  }
  // Never seen: the plain 5 x 5 board is solvable in 15 presses of 25.
  TryLightOut(boards, random, true);
}

}  // namespace

int TapsToTargets(const Table& start, const Table& targets, int lastColour) {
  int taps = 0;
  for (std::size_t r = 0; r < start.size() && r < targets.size(); ++r) {
    for (std::size_t c = 0; c < start[r].size() && c < targets[r].size(); ++c)
      taps += ((targets[r][c] - start[r][c]) % lastColour + lastColour) % lastColour;
  }
  return taps;
}

DailyBoards BoardsOfDay(long long day) {
  DailyBoards boards;
  MakePicture(boards, day);
  MakeLightOut(boards, day);
  return boards;
}

}  // namespace daily
