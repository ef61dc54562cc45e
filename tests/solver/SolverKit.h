// Test helpers: play presses on a described board, and find the fewest presses by trying them all.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "src/lightout/solver/SolverBoard.h"

namespace solverkit {

inline bool IsHole(const SolverBoard& board, int tile) {
  return !board.holes.empty() && board.holes[tile];
}

// The states after pressing each tile presses[t] times, played the way the boards do it.
inline std::vector<int> Play(const SolverBoard& board, const std::vector<int>& presses) {
  std::vector<int> state = board.current;
  for (int w = 0; w < board.rows; ++w) {
    for (int c = 0; c < board.cols; ++c) {
      const int count = presses[c + board.cols * w];
      for (const PressEffect& effect : board.press) {
        const int tc = c + effect.dc;
        const int tw = w + effect.dr;
        if (tc < 0 || tc >= board.cols || tw < 0 || tw >= board.rows) continue;
        int& s = state[tc + board.cols * tw];
        s = static_cast<int>(
            ((s + static_cast<long long>(effect.steps) * count) % board.modulus + board.modulus) %
            board.modulus);
      }
    }
  }
  return state;
}

// Whether every tile that is not a hole ends on its target (goal -1: the board's own goals), and no
// hole was pressed.
inline bool Reaches(const SolverBoard& board, const std::vector<int>& presses, int goal) {
  const int tiles = board.rows * board.cols;
  if (static_cast<int>(presses.size()) != tiles) return false;
  const std::vector<int> state = Play(board, presses);
  for (int t = 0; t < tiles; ++t) {
    if (presses[t] < 0 || presses[t] >= board.modulus) return false;
    if (IsHole(board, t)) {
      if (presses[t] != 0) return false;
      continue;
    }
    const int target = goal < 0 ? board.goal[t] : goal;
    if (state[t] != target) return false;
  }
  return true;
}

// What trying every press vector finds for one goal: the fewest presses that reach it (none when
// nothing does), and how many press vectors reach it.
struct Tried {
  std::optional<long long> fewest;
  long long ways = 0;
};

// Every press vector (holes never pressed) tried once, for the board's own goal (entry 0, when it
// has one) and each common goal g (entry g + 1). Only for boards of a few tiles: modulus^tiles
// vectors.
inline std::vector<Tried> TryEveryPressVector(const SolverBoard& board) {
  const int tiles = board.rows * board.cols;
  std::vector<Tried> found(board.modulus + 1);
  std::vector<int> presses(tiles, 0);
  std::vector<int> state = board.current;
  long long total = 0;
  auto note = [&](Tried& tried) {
    ++tried.ways;
    if (!tried.fewest || total < *tried.fewest) tried.fewest = total;
  };
  while (true) {
    bool own = !board.goal.empty();
    int common = -1;  // the state every tile shows, -1 before the first tile, -2 when they differ
    for (int t = 0; t < tiles; ++t) {
      if (IsHole(board, t)) continue;
      own = own && state[t] == board.goal[t];
      if (common == -1) common = state[t];
      if (common != state[t]) common = -2;
    }
    if (own) note(found[0]);
    if (common == -1) {
      for (int g = 0; g < board.modulus; ++g) note(found[g + 1]);
    } else if (common >= 0) {
      note(found[common + 1]);
    }
    // The next vector: one more press of the first tile that does not wrap. A wrap takes a tile
    // from modulus - 1 presses to none, which one more press does to the states as well.
    int t = 0;
    for (; t < tiles; ++t) {
      if (IsHole(board, t)) continue;
      const int c = t % board.cols;
      const int w = t / board.cols;
      for (const PressEffect& effect : board.press) {
        const int tc = c + effect.dc;
        const int tw = w + effect.dr;
        if (tc < 0 || tc >= board.cols || tw < 0 || tw >= board.rows) continue;
        int& s = state[tc + board.cols * tw];
        s = static_cast<int>(
            ((s + static_cast<long long>(effect.steps)) % board.modulus + board.modulus) %
            board.modulus);
      }
      if (++presses[t] < board.modulus) {
        ++total;
        break;
      }
      presses[t] = 0;
      total -= board.modulus - 1;
    }
    if (t == tiles) return found;
  }
}

// Light chasing for the plain light-out board (no holes, all off to all on): every choice of the
// top row fixes the rest, so trying the 2^cols top rows finds the fewest presses.
inline std::optional<long long> FewestByChasing(int rows, int cols) {
  std::optional<long long> best;
  for (std::uint32_t top = 0; top < (1u << cols); ++top) {
    std::vector<int> on(rows * cols, 0);
    long long total = 0;
    auto press = [&](int c, int w) {
      ++total;
      const int offsets[5][2] = {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}};
      for (const auto& o : offsets) {
        const int tc = c + o[0];
        const int tw = w + o[1];
        if (tc >= 0 && tc < cols && tw >= 0 && tw < rows) on[tc + cols * tw] ^= 1;
      }
    };
    for (int c = 0; c < cols; ++c) {
      if ((top >> c) & 1u) press(c, 0);
    }
    for (int w = 1; w < rows; ++w) {
      for (int c = 0; c < cols; ++c) {
        if (!on[c + cols * (w - 1)]) press(c, w);
      }
    }
    bool lit = true;
    for (int c = 0; c < cols; ++c) lit = lit && on[c + cols * (rows - 1)];
    if (lit && (!best || total < *best)) best = total;
  }
  return best;
}

// A small random board: random holes, states, goals and a press rule of the light-out kind or of a
// few random offsets with random steps.
inline SolverBoard RandomBoard(std::mt19937& random, int modulus, int maxTiles) {
  auto below = [&](int bound) { return static_cast<int>(random() % static_cast<unsigned>(bound)); };
  SolverBoard board;
  board.modulus = modulus;
  do {
    board.rows = 1 + below(4);
    board.cols = 1 + below(4);
  } while (board.rows * board.cols > maxTiles);
  const int tiles = board.rows * board.cols;
  for (int t = 0; t < tiles; ++t) {
    board.holes.push_back(below(5) == 0);
    board.current.push_back(below(modulus));
    board.goal.push_back(below(modulus));
  }
  if (below(2) == 0) {
    board.press = LightOutPress();
  } else {
    board.press.push_back({0, 0, 1 + below(modulus - 1)});
    for (int e = below(4); e > 0; --e) {
      board.press.push_back({below(3) - 1, below(3) - 1, 1 + below(modulus - 1)});
    }
  }
  return board;
}

}  // namespace solverkit
