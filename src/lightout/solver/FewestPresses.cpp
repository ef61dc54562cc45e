// Fewest-press choice of free presses: exhaustive (Gray code, odometer), else a local search.
#include "src/lightout/solver/FewestPresses.h"

#include <bit>
#include <cstddef>

namespace {

// How many combinations the steps have, or kMaxCombinationsTried + 1 when there are more.
std::int64_t Combinations(const std::vector<KernelStep>& steps) {
  std::int64_t count = 1;
  for (const KernelStep& step : steps) {
    count *= step.order;
    if (count > kMaxCombinationsTried) return kMaxCombinationsTried + 1;
  }
  return count;
}

// The running state of a search: the presses, how often each step was added, and their sum.
struct Search {
  std::vector<int> presses;
  std::vector<int> added;
  long long total = 0;
  int modulus = 2;

  // Adds step s once more, wrapping its count from order - 1 back to 0.
  void Raise(const KernelStep& step, std::size_t s) {
    for (std::size_t t = 0; t < step.presses.size(); ++t) {
      int& value = presses[step.presses[t]];
      int next = value + step.steps[t];
      if (next >= modulus) next -= modulus;
      total += next - value;
      value = next;
    }
    if (++added[s] == step.order) added[s] = 0;
  }
};

long long Sum(const std::vector<int>& values) {
  long long sum = 0;
  for (int v : values) sum += v;
  return sum;
}

// Odometer over every combination; each step raises a few digits by one.
void TryAll(Search& search, const std::vector<KernelStep>& steps, std::int64_t combinations,
            PressChoice& best) {
  for (std::int64_t n = 1; n < combinations && best.total > 0; ++n) {
    for (std::size_t s = 0; s < steps.size(); ++s) {
      search.Raise(steps[s], s);
      if (search.added[s] != 0) break;
    }
    if (search.total < best.total) {
      best.total = search.total;
      best.pivotValues = search.presses;
      best.freeValues = search.added;
    }
  }
  best.fewest = true;
}

// Sets each step's count in turn to its best value with the others held, until a whole pass gains
// nothing. Every pass strictly lowers the total or ends the search, so it stops.
void Descend(Search& search, const std::vector<KernelStep>& steps, PressChoice& best) {
  bool improved = true;
  while (improved && best.total > 0) {
    improved = false;
    for (std::size_t s = 0; s < steps.size(); ++s) {
      int bestCount = search.added[s];
      long long bestTotal = search.total;
      for (int k = 1; k < steps[s].order; ++k) {
        search.Raise(steps[s], s);
        if (search.total < bestTotal) {
          bestTotal = search.total;
          bestCount = search.added[s];
        }
      }
      search.Raise(steps[s], s);  // back where this step started
      while (search.added[s] != bestCount) search.Raise(steps[s], s);
      if (bestTotal < best.total) {
        best.total = bestTotal;
        improved = true;
      }
    }
  }
  best.pivotValues = search.presses;
  best.freeValues = search.added;
  best.fewest = steps.empty();
}

}  // namespace

PressChoice ChooseFewestInKernel(std::vector<int> presses, const std::vector<KernelStep>& steps,
                                 int modulus) {
  Search search;
  search.presses = std::move(presses);
  search.added.assign(steps.size(), 0);
  search.total = Sum(search.presses);
  search.modulus = modulus < 1 ? 1 : modulus;

  PressChoice best;
  best.pivotValues = search.presses;
  best.freeValues = search.added;
  best.total = search.total;
  if (search.modulus == 1 || steps.empty()) {
    best.fewest = true;
    return best;
  }
  const std::int64_t combinations = Combinations(steps);
  if (combinations <= kMaxCombinationsTried) {
    TryAll(search, steps, combinations, best);
  } else {
    Descend(search, steps, best);
  }
  return best;
}

PressChoice ChooseFewestPresses(std::vector<int> pivotValues, const std::vector<FreePress>& free,
                                int modulus) {
  // Free press f is press pivots + f of the whole solution: raising it by one adds 1 to itself and
  // takes its coefficients off the pivots it lists.
  const std::size_t pivots = pivotValues.size();
  const int states = modulus < 1 ? 1 : modulus;
  std::vector<int> presses = std::move(pivotValues);
  presses.resize(pivots + free.size(), 0);
  std::vector<KernelStep> steps(free.size());
  for (std::size_t f = 0; f < free.size(); ++f) {
    KernelStep& step = steps[f];
    for (std::size_t t = 0; t < free[f].pivots.size(); ++t) {
      step.presses.push_back(free[f].pivots[t]);
      step.steps.push_back((states - free[f].coefficients[t] % states) % states);
    }
    step.presses.push_back(static_cast<int>(pivots + f));
    step.steps.push_back(1 % states);
    step.order = states;
  }
  PressChoice choice = ChooseFewestInKernel(std::move(presses), steps, states);
  choice.freeValues.assign(choice.pivotValues.begin() + static_cast<std::ptrdiff_t>(pivots),
                           choice.pivotValues.end());
  choice.pivotValues.resize(pivots);
  return choice;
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
  // Two states a free press: 2^free combinations.
  if (free.size() >= 63 || (std::int64_t{1} << free.size()) > kMaxCombinationsTried) {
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
