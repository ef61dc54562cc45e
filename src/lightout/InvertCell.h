// One tile of the light-out board: where it stands on the grid, and a free tag.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "src/powers/rules/CubeIndex.h"

class InvertCell : public engine::ComponentOf<InvertCell> {
 public:
  CubeIndex index;  // x = column, y = row
  // Free for content; no rule of the game reads it.
  std::string celltype;

  void Dump(std::ostream& out) const override;
};

// A free-standing cell (on no object) at the sum of both indices; its tag is left empty.
InvertCell operator+(const InvertCell& a, const InvertCell& b);
