// The frame shown over every tile while the plus power waits: a tap on it is a tap on its tile.
#pragma once

#include "engine/core/Object.h"

class OutlineClicked : public engine::ComponentOf<OutlineClicked> {
 public:
  // Hands the tap to the tile's own tap handling, without the flip sound of a tile tap.
  void OnPointerDown() override;
};
