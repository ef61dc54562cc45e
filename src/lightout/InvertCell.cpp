// The light-out tile record: its dump line and the sum of two cells.
#include "src/lightout/InvertCell.h"

void InvertCell::Dump(std::ostream& out) const {
  out << " cell=" << index.ToString();
}

InvertCell operator+(const InvertCell& a, const InvertCell& b) {
  // A fresh cell rather than a copy of a, so the result never claims a's object as its own.
  InvertCell sum;
  sum.index = a.index + b.index;
  return sum;
}
