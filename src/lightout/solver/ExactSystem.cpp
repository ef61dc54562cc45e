// Echelon forms over Z/p^e with the least divisible pivot, and their solutions joined by the CRT.
#include "src/lightout/solver/ExactSystem.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>

namespace {

// The inverse of a unit modulo m (gcd(value, m) = 1), in 0 .. m - 1.
int InverseOf(int value, int m) {
  // Extended Euclid: a = s * value and c = t * value hold modulo m throughout, so once a is the
  // gcd 1, s is the inverse. For value 3 and m 8, s ends at 3, and 3 * 3 = 9 leaves 1.
  long long a = m;
  long long c = value % m;
  long long s = 0;
  long long t = 1;
  while (c != 0) {
    const long long q = a / c;
    std::swap(a, c);
    c -= q * a;
    std::swap(s, t);
    t -= q * s;
  }
  // s can end negative and % keeps the sign, hence the shift into 0 .. m - 1.
  return static_cast<int>(((s % m) + m) % m);
}

int Residue(int value, int m) {
  const int r = value % m;
  return r < 0 ? r + m : r;
}

}  // namespace

// Trial division: 12 gives the powers 4, then 3. A modulus of 1 or less gives an empty list.
std::vector<PrimePower> PrimePowersOf(int modulus) {
  std::vector<PrimePower> powers;
  for (int p = 2; modulus > 1; ++p) {
    if (static_cast<long long>(p) * p > modulus) p = modulus;  // what is left is prime
    if (modulus % p != 0) continue;
    PrimePower pp{1, p, 0};
    while (modulus % p == 0) {
      modulus /= p;
      pp.power *= p;
      ++pp.exponent;
    }
    powers.push_back(pp);
  }
  return powers;
}

bool IsPrime(int modulus) {
  const std::vector<PrimePower> powers = PrimePowersOf(modulus);
  return powers.size() == 1 && powers[0].exponent == 1;
}

// Splits the system into one part for each prime power of the modulus. The sides are reduced along
// with the coefficients as extra columns, so Solve can weight them later without eliminating
// again. Coefficients come row by row, and each side needs an entry for every row.
ExactSystem::ExactSystem(const std::vector<int>& coefficients, int rows, int presses,
                         const std::vector<std::vector<int>>& sides, int modulus)
    : rows_(std::max(rows, 0)),
      presses_(std::max(presses, 0)),
      sides_(static_cast<int>(sides.size())),
      modulus_(modulus) {
  // Checked against the whole modulus: modulo 6 a column of 3s is zero in the part for 3, yet it
  // still gets its kernel step there.
  std::vector<bool> movesSomething(presses_, false);
  for (int i = 0; i < rows_; ++i) {
    for (int c = 0; c < presses_; ++c) {
      if (Residue(coefficients[static_cast<std::size_t>(i) * presses_ + c], modulus_) != 0) {
        movesSomething[c] = true;
      }
    }
  }
  const int width = presses_ + sides_;
  for (const PrimePower& pp : PrimePowersOf(modulus_)) {
    Part part;
    part.pp = pp;
    // 1 modulo pp.power and 0 modulo the rest: the rest times its inverse modulo pp.power.
    const int rest = modulus_ / pp.power;
    // With modulus 12 and power 4, rest is 3, its inverse 3 and unit 9, which is 1 modulo 4 and 0
    // modulo 3.
    part.unit =
        static_cast<int>(static_cast<long long>(rest) * InverseOf(rest, pp.power) % modulus_);
    part.powerOf.assign(pp.exponent + 1, 1);
    for (int v = 1; v <= pp.exponent; ++v) part.powerOf[v] = part.powerOf[v - 1] * pp.prime;
    part.mat.assign(static_cast<std::size_t>(rows_) * width, 0);
    for (int i = 0; i < rows_; ++i) {
      int* row = &part.mat[static_cast<std::size_t>(i) * width];
      for (int c = 0; c < presses_; ++c) {
        row[c] = Residue(coefficients[static_cast<std::size_t>(i) * presses_ + c], pp.power);
      }
      for (int s = 0; s < sides_; ++s) row[presses_ + s] = Residue(sides[s][i], pp.power);
    }
    Reduce(part);
    AddKernel(part, movesSomething);
    parts_.push_back(std::move(part));
  }
}

// Rows are swapped and combined, but columns stay put and only order is permuted: afterwards
// order[i] is the pivot column of row i for i below rank, and the remaining entries are the free
// presses.
void ExactSystem::Reduce(Part& part) const {
  const int q = part.pp.power;
  const int width = presses_ + sides_;
  // valuation[a]: how often the prime divides a (a in 1 .. q - 1).
  std::vector<std::uint8_t> valuationOf(q, 0);
  for (int a = 1; a < q; ++a) {
    int v = 0;
    for (int x = a; x % part.pp.prime == 0; x /= part.pp.prime) ++v;
    valuationOf[a] = static_cast<std::uint8_t>(v);
  }
  part.order.resize(presses_);
  std::iota(part.order.begin(), part.order.end(), 0);
  std::vector<char> zeroBelow(presses_, 0);
  std::vector<int> terms;
  int level = 0;  // no entry left is less divisible than this: it only grows
  int r = 0;
  auto at = [&](int i, int c) -> int& { return part.mat[static_cast<std::size_t>(i) * width + c]; };
  while (r < std::min(rows_, presses_)) {
    int best = part.pp.exponent;
    int bestRow = -1;
    int bestColumn = -1;
    for (int k = r; k < presses_ && best > level; ++k) {
      const int c = part.order[k];
      if (zeroBelow[c]) continue;
      bool zero = true;
      for (int j = r; j < rows_; ++j) {
        const int a = at(j, c);
        if (a == 0) continue;
        zero = false;
        if (valuationOf[a] < best) {
          best = valuationOf[a];
          bestRow = j;
          bestColumn = k;
          if (best == level) break;
        }
      }
      // The column stays zero, since later steps only swap or combine rows from r down.
      if (zero) zeroBelow[c] = 1;
    }
    if (bestRow < 0) break;  // what is left of the coefficients is zero
    level = best;
    if (bestRow != r) {
      std::swap_ranges(&at(bestRow, 0), &at(bestRow, 0) + width, &at(r, 0));
    }
    std::swap(part.order[bestColumn], part.order[r]);
    const int c = part.order[r];
    const int divisor = part.powerOf[level];
    // The pivot becomes exactly prime^level.
    const int inverse = InverseOf(at(r, c) / divisor, q);
    terms.clear();
    for (int l = 0; l < width; ++l) {
      int& value = at(r, l);
      // With q = 8 a pivot 6 is 2 * 3; the inverse of 3 is 3, and 6 * 3 = 18 leaves 2.
      if (inverse != 1) value = static_cast<int>(static_cast<long long>(value) * inverse % q);
      if (value != 0) terms.push_back(l);
    }
    const int* pivot = &at(r, 0);
    for (int i = r + 1; i < rows_; ++i) {
      int* row = &at(i, 0);
      if (row[c] == 0) continue;
      // Every entry of the pivot row is a multiple of the pivot, so this clears row[c] exactly.
      const unsigned factor = static_cast<unsigned>(q - row[c] / divisor);
      // With q = 9, divisor 3 and row[c] = 6, factor is 7, and 6 + 7 * 3 = 27 leaves 0. The sum
      // before % can reach q * (q - 1), which must fit an unsigned.
      for (int l : terms) {
        row[l] = static_cast<int>(
            (static_cast<unsigned>(row[l]) + factor * static_cast<unsigned>(pivot[l])) %
            static_cast<unsigned>(q));
      }
    }
    part.valuation.push_back(level);
    ++r;
  }
  part.rank = r;
}

// Works from the last pivot up: a row is zero in the pivot columns of the rows above it, so only
// later pivots and the free presses already set in x enter. The row named by skip keeps the x its
// caller gave it.
bool ExactSystem::BackSubstitute(const Part& part, const std::vector<int>& side,
                                 std::vector<int>& x, int skip) const {
  const int q = part.pp.power;
  const int width = presses_ + sides_;
  for (int i = part.rank - 1; i >= 0; --i) {
    if (i == skip) continue;
    const int c = part.order[i];
    const int* row = &part.mat[static_cast<std::size_t>(i) * width];
    long long value = side[i];
    for (int l = 0; l < presses_; ++l) {
      if (l != c && x[l] != 0 && row[l] != 0) value -= static_cast<long long>(row[l]) * x[l] % q;
    }
    value %= q;
    if (value < 0) value += q;
    // The row reads prime^v * x[c] + (multiples of prime^v) = side: it holds only when the side is
    // a multiple too, and then fixes x[c] modulo prime^(e - v).
    const int divisor = part.powerOf[part.valuation[i]];
    // The other terms are multiples of divisor whatever the free presses are, so failing here
    // means that no solution exists.
    if (value % divisor != 0) return false;
    x[c] = static_cast<int>(value / divisor);
  }
  return true;
}

void ExactSystem::AddKernel(const Part& part, const std::vector<bool>& movesSomething) {
  const std::vector<int> none(rows_, 0);
  // Multiplied by unit, a step keeps its value modulo this prime power and is 0 modulo the others,
  // whose equations it leaves alone.
  auto lift = [&](const std::vector<int>& x, int order) {
    KernelStep step;
    step.order = order;
    for (int c = 0; c < presses_; ++c) {
      if (x[c] == 0) continue;
      step.presses.push_back(c);
      step.steps.push_back(static_cast<int>(static_cast<long long>(part.unit) * x[c] % modulus_));
    }
    kernel_.push_back(std::move(step));
  };
  // A free press raised by one, the pivots following it.
  for (int k = part.rank; k < presses_; ++k) {
    const int c = part.order[k];
    if (!movesSomething[c]) continue;
    std::vector<int> x(presses_, 0);
    x[c] = 1;
    // With a zero side every division comes out even, so the result needs no check.
    BackSubstitute(part, none, x, -1);
    lift(x, part.pp.power);
  }
  // A pivot prime^v * x = side fixes x only modulo prime^(e - v): adding that much changes nothing.
  for (int i = 0; i < part.rank; ++i) {
    const int v = part.valuation[i];
    if (v == 0) continue;
    std::vector<int> x(presses_, 0);
    // With q = 4, 2 * x = 2 gives x = 1, and this step of 2 with order 2 adds x = 3. Rows below
    // are zero in this column, so only pivots above it can change.
    x[part.order[i]] = part.powerOf[part.pp.exponent - v];
    BackSubstitute(part, none, x, i);
    lift(x, part.powerOf[v]);
  }
}

// Gives one solution, with the free presses at 0, and not necessarily the one with the fewest
// presses. Missing weights count as 0, and one unsolvable prime power fails the whole system.
std::optional<std::vector<int>> ExactSystem::Solve(const std::vector<int>& weights) const {
  std::vector<long long> presses(presses_, 0);
  const int width = presses_ + sides_;
  for (const Part& part : parts_) {
    const int q = part.pp.power;
    std::vector<int> side(rows_, 0);
    for (int i = 0; i < rows_; ++i) {
      long long value = 0;
      for (int s = 0; s < sides_ && s < static_cast<int>(weights.size()); ++s) {
        value += static_cast<long long>(weights[s] % q + q) % q *
                 part.mat[static_cast<std::size_t>(i) * width + presses_ + s] % q;
      }
      side[i] = static_cast<int>(value % q);
      // Rows past the rank read 0 = side.
      if (i >= part.rank && side[i] != 0) return std::nullopt;
    }
    std::vector<int> x(presses_, 0);
    if (!BackSubstitute(part, side, x, -1)) return std::nullopt;
    for (int c = 0; c < presses_; ++c) presses[c] += static_cast<long long>(part.unit) * x[c];
  }
  std::vector<int> result(presses_);
  // With modulus 6 the units are 3 and 4: x = 1 modulo 2 and x = 2 modulo 3 join as 3 * 1 + 4 * 2
  // = 11, which leaves 5.
  for (int c = 0; c < presses_; ++c) result[c] = static_cast<int>(presses[c] % modulus_);
  return result;
}

// Counts on the premise that a solution exists; an empty kernel gives 1. The early return keeps
// the product from growing on, so the limit plus 1 means any number above the limit.
long long ExactSystem::Solutions() const {
  long long count = 1;
  for (const KernelStep& step : kernel_) {
    count *= step.order;
    if (count > kMaxCombinationsTried) return kMaxCombinationsTried + 1;
  }
  return count;
}
