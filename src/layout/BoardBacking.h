// Keeps the quilted backing behind the colour-flip board's tiles, whatever the board's size.
#pragma once

#include "engine/core/Object.h"
#include "src/board/FlipBoard.h"

namespace layout {

class BoardBacking : public engine::ComponentOf<BoardBacking> {
 public:
  engine::Handle<FlipBoard> board;

  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override { map.Remap(board); }

 private:
  engine::Vec2 fitted_{-1, -1};
};

}  // namespace layout
