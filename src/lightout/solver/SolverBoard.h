// A board as the solver sees it: plain data that either game's board and the tests fill.
#pragma once

#include <vector>

// Largest board the solver takes: its matrix has tiles x (tiles + 1) entries.
constexpr int kSolverMaxTiles = 1600;
// Most states a tile may have: products of two states stay within an int.
constexpr int kSolverMaxStates = 46340;

// What one press does to the tile at (pressed column + dc, pressed row + dr); rows grow downwards.
struct PressEffect {
  int dc = 0;
  int dr = 0;
  int steps = 1;  // state steps added to that tile, taken modulo the board's modulus
};

// Tiles are numbered row-major: tile (column c, row w) is index c + cols * w, and so is its press.
struct SolverBoard {
  int rows = 0;
  int cols = 0;
  int modulus = 2;           // number of tile states
  std::vector<bool> holes;   // rows * cols flags, or empty for a board without holes
  std::vector<int> current;  // rows * cols states, each 0 .. modulus - 1
  std::vector<int> goal;     // rows * cols goal states, or empty when only common goals are asked
  std::vector<PressEffect> press;  // effects beyond the board's edge are dropped
};

// The light-out press: the tile itself and its four orthogonal neighbours each switch state.
std::vector<PressEffect> LightOutPress();

// The colour-flip tap: only the tapped tile moves one colour on.
std::vector<PressEffect> SingleTilePress();

// A light-out level as the player starts it: every tile in the first state, the goal all second
// state.
SolverBoard LightOutBoard(int rows, int cols, std::vector<bool> holes = {});

// A colour-flip board whose colours cycle 1 .. cycleLength; colour k is solver state k - 1.
SolverBoard ColourFlipBoard(int rows, int cols, const std::vector<int>& colours,
                            const std::vector<int>& targets, int cycleLength);
