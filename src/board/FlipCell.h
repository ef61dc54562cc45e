// One colour-flip tile face or edge arrow: its place, its colours, and what a tap or a finger does.
#pragma once

#include "engine/core/Object.h"
#include "src/powers/rules/CubeIndex.h"

// The colour cycle 1, 2, ..., colorCount - 1, then 1 again; 0 (the blank) is not on it and goes
// to 1.
int NextColor(int current, int colorCount);

class FlipCell : public engine::ComponentOf<FlipCell> {
 public:
  CubeIndex index;
  int currentcolor = 0;
  int targetcolor = 0;
  bool isArrowType = false;

  // The tap handler: the flip sound on every tap, then the move.
  void OnPointerDown() override;
  void OnCellClicked();
  // A finger entering the cell: only the drag powers act on it.
  void OnPointerEnter() override;
  void Dump(std::ostream& out) const override;
};
