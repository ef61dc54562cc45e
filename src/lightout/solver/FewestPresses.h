// Choosing a solvable system's free presses so the whole solution takes the fewest presses.
#pragma once

#include <cstdint>
#include <vector>

// Every combination of free presses is tried while there are at most this many: 20 free presses on
// a two-state board. Past it a local search keeps improving one free press at a time.
constexpr std::int64_t kMaxCombinationsTried = std::int64_t{1} << 20;

// One free press of a reduced system: raising it by one lowers the value of each listed pivot press
// by the matching coefficient, modulo the number of states.
struct FreePress {
  std::vector<int> pivots;
  std::vector<int> coefficients;
};

// A combination of presses that changes no tile: adding it to a solution gives another solution,
// and adding it `order` times gives back the first.
struct KernelStep {
  std::vector<int> presses;  // the presses it moves
  std::vector<int> steps;    // how far it moves each of them, modulo the number of states
  int order = 1;
};

struct PressChoice {
  std::vector<int> pivotValues;  // presses of each pivot variable
  std::vector<int> freeValues;   // presses of each free variable, in the order given
  long long total = 0;           // all presses together
  bool fewest = false;           // true when no other choice of free presses takes fewer
};

// The solution with the fewest presses among presses + any combination of the steps (each press a
// count 0 .. modulus - 1). Every combination is tried while there are at most
// kMaxCombinationsTried of them; past that a local search gives pivotValues the presses found,
// freeValues how often each step was added, and fewest false.
PressChoice ChooseFewestInKernel(std::vector<int> presses, const std::vector<KernelStep>& steps,
                                 int modulus);

// pivotValues holds the pivot presses with every free press at 0, each in 0 .. modulus - 1.
PressChoice ChooseFewestPresses(std::vector<int> pivotValues, const std::vector<FreePress>& free,
                                int modulus);

// The same for two states with bit vectors over the pivots (bit p of word p / 64): base is the
// pivot presses with every free press at 0, and free[f] the pivots that free press f switches.
PressChoice ChooseFewestPressesBits(int pivots, const std::vector<std::uint64_t>& base,
                                    const std::vector<std::vector<std::uint64_t>>& free);
