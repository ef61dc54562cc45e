// Storage and row exchange of the solver's matrix.
#include "src/lightout/solver/ModMatrix.h"

#include <algorithm>

void ModMatrix::Reset(int rows, int cols, bool packed) {
  rows_ = std::max(rows, 0);
  cols_ = std::max(cols, 0);
  packed_ = packed;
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
