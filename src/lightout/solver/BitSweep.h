// Gauss-Jordan elimination of a two-state matrix, several pivots at a time.
#pragma once

#include <vector>

#include "src/lightout/solver/ModMatrix.h"

// Takes pivots from row r on while r < maxr, each sought as one pivot step at a time seeks it
// (logical columns r .. n - 1 of cols in turn, within a column the first row from r down holding
// a 1), and leaves the same matrix and the same cols. zeroBelow marks physical columns known to be
// zero from the current row down; it is kept up to date. Returns the row after the last pivot: a
// value below maxr means the coefficients from that row on are all zero.
//
// Pivots are gathered in blocks of kBitSweepGroups groups with every other row left as it is;
// then a table of the sums of each group's rows clears their columns from every other row with one
// lookup a group (the Method of the Four Russians), all groups in one pass over the row.
int SweepBitRows(ModMatrix& mat, std::vector<int>& cols, int r, int maxr, int n,
                 std::vector<char>& zeroBelow);

constexpr int kBitSweepGroups = 4;
// Pivots a group: a table of 2^bits rows pays for itself on a matrix of many rows only. Measured
// with bench_solver on light-out boards: 4 was quickest up to 19 x 19 (361 rows), 8 from 25 x 25.
constexpr int BitSweepGroupBits(int rows) {
  return rows <= 512 ? 4 : 8;
}
