// Storage and row exchange of the solver's matrix.
#include "src/lightout/solver/ModMatrix.h"

#include <algorithm>

void ModMatrix::Reset(int rows, int cols, bool packed) {
  rows_ = std::max(rows, 0);
  cols_ = std::max(cols, 0);
  packed_ = packed;
  // Rounds up to whole words, so 64 columns take one word and 65 take two.
  words_ = packed ? (cols_ + 63) / 64 : 0;
  const std::size_t cells = static_cast<std::size_t>(rows_) * (packed ? words_ : cols_);
  if (packed) {
    bits_.assign(cells, 0);
    values_.clear();
  } else {
    values_.assign(cells, 0);
    bits_.clear();
  }
}

void ModMatrix::SwapRows(int a, int b) {
  if (a == b) return;
  if (packed_) {
    std::swap_ranges(BitRow(a), BitRow(a) + words_, BitRow(b));
  } else {
    std::swap_ranges(Row(a), Row(a) + cols_, Row(b));
  }
}

void ModMatrix::CopyColumns(const ModMatrix& source, int columns) {
  columns = std::min({columns, cols_, source.cols_});
  // With different packings one side's row storage is empty, so nothing is copied.
  if (columns <= 0 || packed_ != source.packed_) return;
  const int rows = std::min(rows_, source.rows_);
  for (int i = 0; i < rows; ++i) {
    if (!packed_) {
      std::copy(source.Row(i), source.Row(i) + columns, Row(i));
      continue;
    }
    // For 70 columns, whole is 1 and rest is 6: one full word is copied, then the low six bits of
    // the next.
    const int whole = columns / 64;
    std::copy(source.BitRow(i), source.BitRow(i) + whole, BitRow(i));
    // A multiple of 64 skips this step, as index whole may then lie past the row's last word.
    if (const int rest = columns % 64) {
      const std::uint64_t mask = (std::uint64_t{1} << rest) - 1;
      std::uint64_t& word = BitRow(i)[whole];
      word = (word & ~mask) | (source.BitRow(i)[whole] & mask);
    }
  }
}
