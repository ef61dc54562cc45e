// Fewest-press choice of free presses: exhaustive (Gray code, odometer), else a local search.
#include "src/lightout/solver/FewestPresses.h"

#include <bit>
#include <cstddef>

namespace {

// How many combinations the free presses have, or kMaxCombinationsTried + 1 when there are more.
std::int64_t Combinations(std::size_t freeCount, int modulus) {
  std::int64_t count = 1;
  for (std::size_t f = 0; f < freeCount; ++f) {
    count *= modulus;
    if (count > kMaxCombinationsTried) return kMaxCombinationsTried + 1;
  }
  return count;
}

// The running state of a search: pivot presses, free presses and their sum.
struct Search {
  std::vector<int> pivots;
  std::vector<int> frees;
  long long total = 0;
  int modulus = 2;

  // One more press of free press f, wrapping from modulus - 1 back to 0.
  void Raise(const FreePress& press, std::size_t f) {
    for (std::size_t t = 0; t < press.pivots.size(); ++t) {
      int& value = pivots[press.pivots[t]];
      int next = value - press.coefficients[t];
      if (next < 0) next += modulus;
      total += next - value;
      value = next;
    }
    if (++frees[f] == modulus) {
      frees[f] = 0;
      total -= modulus - 1;
    } else {
      total += 1;
    }
  }
};

long long Sum(const std::vector<int>& values) {
  long long sum = 0;
  for (int v : values) sum += v;
  return sum;
}

// Odometer over every combination; each step raises a few digits by one.
void TryAll(Search& search, const std::vector<FreePress>& free, std::int64_t combinations,
            PressChoice& best) {
  for (std::int64_t step = 1; step < combinations && best.total > 0; ++step) {
    for (std::size_t f = 0; f < free.size(); ++f) {
      search.Raise(free[f], f);
      if (search.frees[f] != 0) break;
    }
    if (search.total < best.total) {
      best.total = search.total;
      best.pivotValues = search.pivots;
      best.freeValues = search.frees;
    }
  }
  best.fewest = true;
}

// Sets each free press in turn to its best value with the others held, until a whole pass gains
// nothing. Every pass strictly lowers the total or ends the search, so it stops.
void Descend(Search& search, const std::vector<FreePress>& free, PressChoice& best) {
  bool improved = true;
  while (improved && best.total > 0) {
    improved = false;
    for (std::size_t f = 0; f < free.size(); ++f) {
      int bestValue = search.frees[f];
      long long bestTotal = search.total;
      for (int k = 1; k < search.modulus; ++k) {
        search.Raise(free[f], f);
        if (search.total < bestTotal) {
          bestTotal = search.total;
          bestValue = search.frees[f];
        }
      }
      search.Raise(free[f], f);  // back where this press started
      while (search.frees[f] != bestValue) search.Raise(free[f], f);
      if (bestTotal < best.total) {
        best.total = bestTotal;
        improved = true;
      }
    }
  }
  best.pivotValues = search.pivots;
  best.freeValues = search.frees;
  best.fewest = free.empty();
}

}  // namespace

PressChoice ChooseFewestPresses(std::vector<int> pivotValues, const std::vector<FreePress>& free,
                                int modulus) {
  Search search;
  search.pivots = std::move(pivotValues);
  search.frees.assign(free.size(), 0);
  search.total = Sum(search.pivots);
  search.modulus = modulus < 1 ? 1 : modulus;

  PressChoice best;
  best.pivotValues = search.pivots;
  best.freeValues = search.frees;
  best.total = search.total;
  if (search.modulus == 1 || free.empty()) {
    best.fewest = true;
    return best;
  }
  const std::int64_t combinations = Combinations(free.size(), search.modulus);
  if (combinations <= kMaxCombinationsTried) {
    TryAll(search, free, combinations, best);
  } else {
    Descend(search, free, best);
  }
  return best;
}

namespace {

int Count(const std::vector<std::uint64_t>& bits) {
  int count = 0;
  for (std::uint64_t word : bits) count += std::popcount(word);
  return count;
}

std::vector<int> Unpack(const std::vector<std::uint64_t>& bits, int count) {
  std::vector<int> values(count);
  for (int p = 0; p < count; ++p) values[p] = static_cast<int>((bits[p >> 6] >> (p & 63)) & 1u);
  return values;
}

struct GrayBest {
  std::uint64_t mask = 0;
  int total = 0;
};

// Gray code: consecutive combinations differ in one free press, so each costs one XOR per word.
// Without a popcount instruction in the baseline x86-64 target, counting would be a library call
// per word; an extra clone of this loop uses the instruction where the processor has it.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
__attribute__((target_clones("popcnt", "default")))
#endif
GrayBest
TryEveryMask(const std::vector<std::uint64_t>& base,
             const std::vector<std::vector<std::uint64_t>>& free) {
  const std::size_t words = base.size();
  std::vector<std::uint64_t> current = base;
  std::uint64_t mask = 0;
  GrayBest best;
  best.total = Count(current);
  const std::uint64_t combinations = std::uint64_t{1} << free.size();
  for (std::uint64_t step = 1; step < combinations && best.total > 0; ++step) {
    const int flipped = std::countr_zero(step);
    mask ^= std::uint64_t{1} << flipped;
    const std::uint64_t* column = free[flipped].data();
    int total = std::popcount(mask);
    for (std::size_t w = 0; w < words; ++w) {
      current[w] ^= column[w];
      total += std::popcount(current[w]);
    }
    if (total < best.total) {
      best.total = total;
      best.mask = mask;
    }
  }
  return best;
}

}  // namespace

PressChoice ChooseFewestPressesBits(int pivots, const std::vector<std::uint64_t>& base,
                                    const std::vector<std::vector<std::uint64_t>>& free) {
  if (Combinations(free.size(), 2) > kMaxCombinationsTried) {
    std::vector<FreePress> sparse(free.size());
    for (std::size_t f = 0; f < free.size(); ++f) {
      for (int p = 0; p < pivots; ++p) {
        if ((free[f][p >> 6] >> (p & 63)) & 1u) {
          sparse[f].pivots.push_back(p);
          sparse[f].coefficients.push_back(1);
        }
      }
    }
    return ChooseFewestPresses(Unpack(base, pivots), sparse, 2);
  }

  const GrayBest found = TryEveryMask(base, free);
  const std::uint64_t bestMask = found.mask;
  const int bestTotal = found.total;

  std::vector<std::uint64_t> chosen = base;
  PressChoice best;
  best.freeValues.assign(free.size(), 0);
  for (std::size_t f = 0; f < free.size(); ++f) {
    if (!((bestMask >> f) & 1u)) continue;
    best.freeValues[f] = 1;
    for (std::size_t w = 0; w < chosen.size(); ++w) chosen[w] ^= free[f][w];
  }
  best.pivotValues = Unpack(chosen, pivots);
  best.total = bestTotal;
  best.fewest = true;
  return best;
}
