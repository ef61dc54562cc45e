// One paintable cell of the level editor's grid.
#pragma once

#include "engine/core/Object.h"

class LevelEditorCell : public engine::ComponentOf<LevelEditorCell> {
 public:
  // The cell's value: for "Invert" 1 a tile and 0 a hole; for "PatternFlip" a colour number.
  int no = 0;
  // The value came from a level file: the cell keeps it when it starts.
  bool isRead = false;

  void Start() override;
  // A tap paints the cell: light out toggles tile and hole, a pattern takes the picked colour.
  void OnPointerDown() override;
  // Shows the picture "Sprites/" + no.
  void ShowPicture();
  void Dump(std::ostream& out) const override;
};
