// The exact system over Z/k: the split into prime powers, pivots without inverses, and the CRT.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "src/lightout/solver/ExactSystem.h"

namespace {

TEST(SolverExact, ModulusSplitsIntoPrimePowers) {
  struct Split {
    int modulus;
    std::vector<int> powers;
    bool prime;
  };
  const Split splits[] = {
      {0, {}, false},          {1, {}, false},
      {2, {2}, true},          {4, {4}, false},
      {6, {2, 3}, false},      {12, {4, 3}, false},
      {360, {8, 9, 5}, false}, {49, {49}, false},
      {46337, {46337}, true},  {46340, {4, 5, 7, 331}, false},
  };
  for (const Split& split : splits) {
    std::vector<int> powers;
    int product = 1;
    for (const PrimePower& pp : PrimePowersOf(split.modulus)) {
      powers.push_back(pp.power);
      int expected = 1;
      for (int e = 0; e < pp.exponent; ++e) expected *= pp.prime;
      EXPECT_EQ(pp.power, expected) << split.modulus;
      product *= pp.power;
    }
    EXPECT_EQ(powers, split.powers) << split.modulus;
    if (split.modulus > 1) {
      EXPECT_EQ(product, split.modulus);
    }
    EXPECT_EQ(IsPrime(split.modulus), split.prime) << split.modulus;
  }
}

TEST(SolverExact, OneEquationOverAPrimePowerOrAComposite) {
  // a * x = b modulo k: solvable exactly when gcd(a, k) divides b, then in gcd(a, k) ways.
  struct Equation {
    int a, b, modulus;
    bool solvable;
    long long ways;
  };
  const Equation equations[] = {
      {4, 4, 8, true, 4},                         // 4x = 4 (8): x odd
      {2, 1, 8, false, 0},                        // an odd side from an even press
      {6, 6, 12, true, 6},                        // x odd modulo 4, anything modulo 3
      {6, 3, 12, false, 0},                       // 3 is odd: out of reach modulo 4
      {3, 6, 9, true, 3},   {5, 3, 12, true, 1},  // 5 has an inverse: one way
      {0, 0, 10, true, 1},  // a press that moves nothing has no kernel step of its own
  };
  for (const Equation& e : equations) {
    const ExactSystem system({e.a}, 1, 1, {{e.b}}, e.modulus);
    const std::optional<std::vector<int>> x = system.Solve({1});
    const std::string where =
        std::to_string(e.a) + "x = " + std::to_string(e.b) + " mod " + std::to_string(e.modulus);
    ASSERT_EQ(x.has_value(), e.solvable) << where;
    if (!x) continue;
    EXPECT_EQ((e.a * x->at(0) - e.b) % e.modulus, 0) << where;
    EXPECT_EQ(system.Solutions(), e.ways) << where;
  }
}

TEST(SolverExact, SidesCombineByTheirWeights) {
  // x + 2y = s, 2x + 3y = t modulo 4: determinant -1, one solution for every side.
  const ExactSystem system({1, 2, 2, 3}, 2, 2, {{1, 0}, {0, 1}}, 4);
  for (int w0 = 0; w0 < 4; ++w0) {
    for (int w1 = 0; w1 < 4; ++w1) {
      const std::optional<std::vector<int>> x = system.Solve({w0, w1});
      ASSERT_TRUE(x.has_value());
      EXPECT_EQ(((*x)[0] + 2 * (*x)[1]) % 4, w0);
      EXPECT_EQ((2 * (*x)[0] + 3 * (*x)[1]) % 4, w1);
    }
  }
  EXPECT_TRUE(system.Kernel().empty());
}

}  // namespace
