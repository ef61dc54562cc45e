// Four Russians elimination of bit rows: pivots sought lazily in blocks, cleared through tables.
#include "src/lightout/solver/BitSweep.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

using Word = std::uint64_t;

unsigned BitAt(const Word* row, int column) {
  return static_cast<unsigned>((row[column >> 6] >> (column & 63)) & 1u);
}

// Two words at a time: the compiler's plain -O2 leaves these loops one word at a time.
using Pair = Word __attribute__((vector_size(16)));

Pair Load(const Word* at) {
  Pair pair;
  std::memcpy(&pair, at, sizeof pair);
  return pair;
}
void Store(Word* at, Pair pair) {
  std::memcpy(at, &pair, sizeof pair);
}

void XorInto(Word* __restrict to, const Word* __restrict from, int count) {
  int w = 0;
  for (; w + 2 <= count; w += 2) Store(to + w, Load(to + w) ^ Load(from + w));
  if (w < count) to[w] ^= from[w];
}

void SumInto(Word* __restrict to, const Word* __restrict a, const Word* __restrict b, int count) {
  int w = 0;
  for (; w + 2 <= count; w += 2) Store(to + w, Load(a + w) ^ Load(b + w));
  if (w < count) to[w] = a[w] ^ b[w];
}

// Bit s is the row's entry in columns[s]: which of the block's rows the row needs added.
unsigned PivotBits(const Word* row, const int* columns, int count) {
  unsigned bits = 0;
  for (int s = 0; s < count; ++s) bits |= BitAt(row, columns[s]) << s;
  return bits;
}

// The block's pivot columns, in order, read from a row as one bit each. Pivots usually fall in
// consecutive columns: those are read with a shift or two.
class BlockColumns {
 public:
  void Clear() {
    columns_.clear();
    consecutive_ = true;
  }
  void Add(int column) {
    consecutive_ = consecutive_ && (columns_.empty() || column == columns_.back() + 1);
    columns_.push_back(column);
  }
  int Size() const { return static_cast<int>(columns_.size()); }
  const std::vector<int>& Columns() const { return columns_; }

  unsigned Bits(const Word* row) const {
    const int count = Size();
    if (count == 0) return 0;
    if (!consecutive_) return PivotBits(row, columns_.data(), count);
    const int first = columns_.front();
    const int shift = first & 63;
    Word bits = row[first >> 6] >> shift;
    if (shift != 0 && shift + count > 64) bits |= row[(first >> 6) + 1] << (64 - shift);
    return static_cast<unsigned>(bits & ((Word{1} << count) - 1));
  }

 private:
  std::vector<int> columns_;
  bool consecutive_ = true;
};

// One group of the block's pivots and the table of every sum of its rows.
struct Group {
  const int* columns = nullptr;
  int count = 0;
  int shift = -1;  // when the columns are consecutive within one word: where they start in it
  int word = 0;
  const Word* table = nullptr;

  unsigned Bits(const Word* row) const {
    if (shift >= 0) return static_cast<unsigned>((row[word] >> shift) & ((Word{1} << count) - 1));
    return PivotBits(row, columns, count);
  }
};

// Every group's pivot bits are read with one shift: each row adds one entry of every table (entry
// 0 of a table is zero), so the loop has no branch on the row's bits.
template <int Groups>
void PassTables(ModMatrix& mat, int from, int to, const Group* group, int low, int span) {
  static_assert(Groups >= 1 && Groups <= 4);
  for (int i = from; i < to; ++i) {
    Word* row = mat.BitRow(i);
    auto entry = [&](int g) {
      const Word bits = (row[group[g].word] >> group[g].shift) & ((Word{1} << group[g].count) - 1);
      return group[g].table + static_cast<std::size_t>(bits) * span;
    };
    // Spelled out rather than looped: g++ -O2 keeps a loop over the tables as a loop.
    const Word* __restrict e0 = entry(0);
    const Word* __restrict e1 = Groups > 1 ? entry(1) : e0;
    const Word* __restrict e2 = Groups > 2 ? entry(2) : e0;
    const Word* __restrict e3 = Groups > 3 ? entry(3) : e0;
    Word* __restrict into = row + low;
    int w = 0;
    for (; w + 2 <= span; w += 2) {
      Pair sum = Load(into + w) ^ Load(e0 + w);
      if constexpr (Groups > 1) sum ^= Load(e1 + w);
      if constexpr (Groups > 2) sum ^= Load(e2 + w);
      if constexpr (Groups > 3) sum ^= Load(e3 + w);
      Store(into + w, sum);
    }
    if (w < span) {
      Word sum = into[w] ^ e0[w];
      if constexpr (Groups > 1) sum ^= e1[w];
      if constexpr (Groups > 2) sum ^= e2[w];
      if constexpr (Groups > 3) sum ^= e3[w];
      into[w] = sum;
    }
  }
}

void PassConsecutive(ModMatrix& mat, int from, int to, const Group* group, int groups, int low,
                     int span) {
  switch (groups) {
    case 1:
      return PassTables<1>(mat, from, to, group, low, span);
    case 2:
      return PassTables<2>(mat, from, to, group, low, span);
    case 3:
      return PassTables<3>(mat, from, to, group, low, span);
    default:
      static_assert(kBitSweepGroups == 4);
      return PassTables<4>(mat, from, to, group, low, span);
  }
}

// The block's rows are mutually reduced: each has a 1 in its own pivot column and 0 in the other
// pivot columns. So a row's bits in the pivot columns say which block rows clear them, and the
// tables hold those sums ready, one table per group of groupBits pivots.
void ClearBlock(ModMatrix& mat, int first, const std::vector<int>& columns, int groupBits,
                std::vector<Word>& tables) {
  const int words = mat.Words();
  const int count = static_cast<int>(columns.size());
  // Columns left of every block row's first 1 are zero in every sum: no need to add them.
  int low = words;
  for (int s = 0; s < count; ++s) {
    const Word* row = mat.BitRow(first + s);
    for (int w = 0; w < low; ++w) {
      if (row[w] != 0) {
        low = w;
        break;
      }
    }
  }
  const int span = words - low;
  const int groups = (count + groupBits - 1) / groupBits;
  const std::size_t tableWords = (std::size_t{1} << groupBits) * span;
  tables.resize(tableWords * groups);
  Group group[kBitSweepGroups];
  for (int g = 0; g < groups; ++g) {
    Group& at = group[g];
    at.columns = &columns[g * groupBits];
    at.count = std::min(groupBits, count - g * groupBits);
    bool consecutive = (at.columns[0] & 63) + at.count <= 64;
    for (int s = 1; consecutive && s < at.count; ++s) {
      consecutive = at.columns[s] == at.columns[0] + s;
    }
    if (consecutive) {
      at.shift = at.columns[0] & 63;
      at.word = at.columns[0] >> 6;
    }
    Word* table = &tables[tableWords * g];
    std::fill(table, table + span, Word{0});
    for (unsigned sum = 1; sum < (1u << at.count); ++sum) {
      // This sum is an earlier one plus the row of its lowest pivot.
      const int s = std::countr_zero(sum);
      const Word* earlier = table + static_cast<std::size_t>(sum & (sum - 1)) * span;
      const Word* row = mat.BitRow(first + g * groupBits + s) + low;
      Word* into = table + static_cast<std::size_t>(sum) * span;
      SumInto(into, earlier, row, span);
    }
    at.table = table;
  }
  bool allConsecutive = true;
  for (int g = 0; g < groups; ++g) allConsecutive = allConsecutive && group[g].shift >= 0;
  auto pass = [&](int from, int to) {
    if (allConsecutive) {
      PassConsecutive(mat, from, to, group, groups, low, span);
      return;
    }
    for (int i = from; i < to; ++i) {
      Word* row = mat.BitRow(i);
      for (int g = 0; g < groups; ++g) {
        if (const unsigned bits = group[g].Bits(row)) {
          XorInto(row + low, group[g].table + static_cast<std::size_t>(bits) * span, span);
        }
      }
    }
  };
  pass(0, first);
  pass(first + count, mat.Rows());
}

}  // namespace

int SweepBitRows(ModMatrix& mat, std::vector<int>& cols, int r, int maxr, int n,
                 std::vector<char>& zeroBelow) {
  const int words = mat.Words();
  const int rows = mat.Rows();
  std::vector<Word> tables;
  const int groupBits = BitSweepGroupBits(rows);
  const int block = groupBits * kBitSweepGroups;
  BlockColumns pivots;
  while (r < maxr) {
    pivots.Clear();
    bool exhausted = false;
    while (pivots.Size() < block) {
      const int t = pivots.Size();
      const int at = r + t;
      if (at >= maxr) break;
      // A row below the block has not had the block's rows added yet: its entry is its own bit
      // plus those of the block rows its pivot bits call for.
      int pivotRow = -1;
      int pivotLogical = -1;
      for (int k = at; k < n && pivotRow < 0; ++k) {
        const int column = cols[k];
        if (zeroBelow[column]) continue;
        unsigned blockBits = 0;  // bit s: block row s has a 1 in this column
        for (int s = 0; s < t; ++s) blockBits |= BitAt(mat.BitRow(r + s), column) << s;
        for (int j = at; j < rows; ++j) {
          const Word* row = mat.BitRow(j);
          unsigned bit = BitAt(row, column);
          if (blockBits != 0) {
            bit ^= std::popcount(pivots.Bits(row) & blockBits) & 1u;
          }
          if (bit) {
            pivotRow = j;
            pivotLogical = k;
            break;
          }
        }
        if (pivotRow < 0) zeroBelow[column] = 1;
      }
      if (pivotRow < 0) {
        exhausted = true;
        break;
      }
      // The pivot row catches up with the block, moves into place, and its column is cleared from
      // the block's rows, which stay mutually reduced.
      Word* row = mat.BitRow(pivotRow);
      const unsigned needs = pivots.Bits(row);
      for (int s = 0; s < t; ++s) {
        if ((needs >> s) & 1u) XorInto(row, mat.BitRow(r + s), words);
      }
      mat.SwapRows(pivotRow, at);
      std::swap(cols[pivotLogical], cols[at]);
      const int column = cols[at];
      const Word* pivot = mat.BitRow(at);
      for (int s = 0; s < t; ++s) {
        Word* blockRow = mat.BitRow(r + s);
        if (BitAt(blockRow, column)) XorInto(blockRow, pivot, words);
      }
      pivots.Add(column);
    }
    if (pivots.Size() > 0) ClearBlock(mat, r, pivots.Columns(), groupBits, tables);
    r += pivots.Size();
    if (exhausted) return r;
  }
  return r;
}
