// The backing follows the tiles' extent: the pitch times the board's columns and rows, and the
// board's margin around them (the arrow ring sits on that margin).
#include "src/layout/BoardBacking.h"

namespace layout {

void BoardBacking::Update() {
  FlipBoard* b = board.get();
  engine::Object& o = object();
  bool hasTiles = b && !b->flipCells.empty();
  o.transform.alpha = hasTiles ? 1 : 0;
  if (!hasTiles) return;
  engine::Vec2 pitch = b->cellSize;
  const float margin = b->backingMargin;
  engine::Vec2 extent{b->cols * pitch.x + 2 * margin, b->rows * pitch.y + 2 * margin};
  if (extent == fitted_) return;
  fitted_ = extent;
  engine::Vec2 first = b->CellPosition(0, 0);
  engine::Vec2 last = b->CellPosition(b->cols - 1, b->rows - 1);
  o.SetWorldPosition({(first.x + last.x) / 2, (first.y + last.y) / 2});
  o.transform.size = extent;
}

}  // namespace layout
