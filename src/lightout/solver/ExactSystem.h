// A press system solved exactly modulo any number of states, prime or not: one echelon form per
// prime power of the modulus, joined by the Chinese remainder theorem.
#pragma once

#include <optional>
#include <vector>

#include "src/lightout/solver/FewestPresses.h"

// The modulus split into prime powers: 12 gives {4, 2, 2} (the power, its prime, its exponent) and
// {3, 3, 1}. A modulus below 2 has none.
struct PrimePower {
  int power = 1;
  int prime = 1;
  int exponent = 0;
};
std::vector<PrimePower> PrimePowersOf(int modulus);
bool IsPrime(int modulus);

// Solves coefficients * presses = side over Z/modulus for several sides at once. Over Z/p^e an
// entry whose inverse is missing is still a pivot when it is the one least divisible by p in what
// is left: every other entry of its row and column is then a multiple of it, so the echelon form
// keeps every solution.
class ExactSystem {
 public:
  // coefficients: rows x presses entries, row by row; each side holds rows entries; all are taken
  // modulo the modulus, which lies in 2 .. kSolverMaxStates (products stay within an int).
  ExactSystem(const std::vector<int>& coefficients, int rows, int presses,
              const std::vector<std::vector<int>>& sides, int modulus);

  // One solution for the side sum over s of weights[s] * sides[s], each press a count 0 ..
  // modulus - 1; none when no presses reach it.
  std::optional<std::vector<int>> Solve(const std::vector<int>& weights) const;

  // Generators of every combination of presses that changes no tile: each solution is the one
  // Solve gives plus one choice of how often to add each. A press whose column is all zero moves
  // nothing and only ever adds presses, so it has no generator.
  const std::vector<KernelStep>& Kernel() const { return kernel_; }

  // How many presses one solution leaves free to choose (the order of the kernel), capped at
  // kMaxCombinationsTried + 1.
  long long Solutions() const;

 private:
  // The echelon form modulo one prime power.
  struct Part {
    PrimePower pp;
    int unit = 0;  // 1 modulo this power, 0 modulo every other power of the modulus
    int rank = 0;
    std::vector<int> mat;        // rows x (presses + sides), row by row, reduced modulo pp.power
    std::vector<int> order;      // logical column -> press; pivots first
    std::vector<int> valuation;  // per pivot row: the power of the prime its pivot is
    std::vector<int> powerOf;    // powerOf[v] = prime^v
  };

  void Reduce(Part& part) const;
  // Fills the pivots of x (rows above `skip`, or every pivot row when skip is -1) from the side,
  // the free presses already set in x; false when the side is out of reach.
  bool BackSubstitute(const Part& part, const std::vector<int>& side, std::vector<int>& x,
                      int skip) const;
  void AddKernel(const Part& part, const std::vector<bool>& movesSomething);

  int rows_ = 0;
  int presses_ = 0;
  int sides_ = 0;
  int modulus_ = 0;
  std::vector<Part> parts_;
  std::vector<KernelStep> kernel_;
};
