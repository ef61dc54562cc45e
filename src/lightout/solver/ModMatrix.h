// The solver's augmented matrix; two-state boards keep bit rows so row operations are XORs.
#pragma once

#include <cstdint>
#include <vector>

class ModMatrix {
 public:
  // Every entry becomes 0. A packed matrix holds only 0 and 1 (modulus 2).
  void Reset(int rows, int cols, bool packed);

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  bool Packed() const { return packed_; }

  // Callers keep 0 <= i < Rows() and 0 <= j < Cols(); value is already reduced.
  int Get(int i, int j) const {
    if (packed_) return static_cast<int>((bits_[Word(i, j)] >> (j & 63)) & 1u);
    return values_[static_cast<std::size_t>(i) * cols_ + j];
  }
  void Set(int i, int j, int value) {
    if (packed_) {
      const std::uint64_t mask = std::uint64_t{1} << (j & 63);
      std::uint64_t& word = bits_[Word(i, j)];
      word = (value & 1) ? (word | mask) : (word & ~mask);
    } else {
      values_[static_cast<std::size_t>(i) * cols_ + j] = value;
    }
  }

  void SwapRows(int a, int b);
  // The first `columns` columns of every row of `source` (as many rows as both have, same
  // packing); the other entries stay as they are.
  void CopyColumns(const ModMatrix& source, int columns);

  // Packed rows: Words() words per row, bit j of the row is column j.
  int Words() const { return words_; }
  std::uint64_t* BitRow(int i) { return &bits_[static_cast<std::size_t>(i) * words_]; }
  const std::uint64_t* BitRow(int i) const { return &bits_[static_cast<std::size_t>(i) * words_]; }

  // Unpacked rows: Cols() residues per row.
  int* Row(int i) { return &values_[static_cast<std::size_t>(i) * cols_]; }
  const int* Row(int i) const { return &values_[static_cast<std::size_t>(i) * cols_]; }

 private:
  std::size_t Word(int i, int j) const {
    return static_cast<std::size_t>(i) * words_ + static_cast<std::size_t>(j >> 6);
  }

  int rows_ = 0;
  int cols_ = 0;
  int words_ = 0;
  bool packed_ = false;
  std::vector<int> values_;
  std::vector<std::uint64_t> bits_;
};
