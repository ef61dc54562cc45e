// Residue arithmetic of the solver: reduction, greatest common divisor and unreduced inverses.
#include <gtest/gtest.h>

#include <climits>

#include "src/lightout/solver/PuzzleSolver.h"

namespace {

// Checks the solver's integer arithmetic on its own, with no board or matrix behind it. Each test
// builds a solver that has just a state count, which serves as the modulus, and compares results
// with fixed tables or with the definition of an inverse. The tables pin exact return values, so a
// congruent but different result fails.
struct Case {
  int modulus;
  int input;
  int expected;
};

// Setting imgCount directly skips InitMatrix, which refuses a modulus of 0, so the tests can reach
// state counts of zero and below.
PuzzleSolver WithStates(int states) {
  PuzzleSolver solver;
  solver.imgCount = states;
  return solver;
}

TEST(SolverArithmetic, ModulateGivesTheNonNegativeRemainder) {
  // INT_MIN leaves remainder -2 on division by 3, and adding 3 gives the expected 1.
  const Case cases[] = {
      {3, 7, 1},  {3, -1, 2},  {3, -3, 0},         {3, 0, 0},       {3, 2, 2},
      {3, -4, 2}, {7, -15, 6}, {2, INT_MAX, 1},    {3, INT_MIN, 1}, {1, -9, 0},
      {5, 5, 0},  {5, -5, 0},  {46340, -1, 46339},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithStates(c.modulus).Modulate(c.input), c.expected)
        << c.input << " modulo " << c.modulus;
  }
}

TEST(SolverArithmetic, ModulateWithoutStatesDoesNotTrap) {
  // No range to reduce into: the solver must not divide by zero.
  EXPECT_EQ(WithStates(0).Modulate(7), 0);
  EXPECT_EQ(WithStates(0).Modulate(-7), 0);
  EXPECT_EQ(WithStates(-3).Modulate(5), 0);
}

TEST(SolverArithmetic, InvertKeepsItsUnreducedResults) {
  const Case cases[] = {
      {3, 2, -1},                        // 2 x -1 = -2, which is 1 modulo 3
      {7, 3, -2},                        // 3 x 5 = 15, and -2 is 5 modulo 7
      {4, 2, 0},                         // 2 has no inverse modulo 4
      {6, 4, 0},  {9, 6, 0}, {3, 3, 0},  // the modulus itself
      {7, 7, 0},  {5, 0, 0}, {5, 1, 1}, {2, 1, 1}, {5, 4, -1}, {11, 2, -5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithStates(c.modulus).Invert(c.input), c.expected)
        << "inverse of " << c.input << " modulo " << c.modulus;
  }
}

TEST(SolverArithmetic, InvertResultIsAnInverseForEveryUnit) {
  for (int modulus : {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 97}) {
    const PuzzleSolver solver = WithStates(modulus);
    for (int v = 1; v < modulus; ++v) {
      const int inverse = solver.Invert(v);
      if (solver.Gcd(v, modulus) == 1) {
        // The inverse may be negative, so the product is reduced before comparing: modulo 5, 4 x
        // -1 = -4, which becomes 1.
        EXPECT_EQ(solver.Modulate(v * inverse), 1) << v << " modulo " << modulus;
      } else {
        EXPECT_EQ(inverse, 0) << v << " modulo " << modulus;
      }
    }
  }
}

TEST(SolverArithmetic, InvertWithoutStatesFindsNoInverseFromTwoUp) {
  const PuzzleSolver solver = WithStates(0);
  EXPECT_EQ(solver.Invert(0), 0);
  EXPECT_EQ(solver.Invert(1), 1);
  // The greatest common divisor of v and 0 is v itself, so from 2 up nothing counts as invertible.
  for (int v = 2; v < 50; ++v) EXPECT_EQ(solver.Invert(v), 0) << v;
}

TEST(SolverArithmetic, Gcd) {
  struct GcdCase {
    int x, y, expected;
  };
  const GcdCase cases[] = {{12, 8, 4},  {8, 12, 4},  {5, 0, 5},  {7, 7, 7},  {0, 6, 6},
                           {9, 6, 3},   {6, 9, 3},   {17, 5, 1}, {5, 17, 1}, {1, 1, 1},
                           {48, 18, 6}, {18, 48, 6}, {2, 4, 2},  {4, 2, 2},  {1000, 999, 1}};
  // Divisors are not reduced by the state count: gcd(7, 7) stays 7 with two states.
  const PuzzleSolver solver = WithStates(2);
  for (const GcdCase& c : cases) {
    EXPECT_EQ(solver.Gcd(c.x, c.y), c.expected) << "gcd(" << c.x << ", " << c.y << ")";
  }
}

}  // namespace
