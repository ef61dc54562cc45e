// Grid centring shared by the light-out board and the level editor.
#include "src/lightout/GridCentre.h"

using engine::Object;

// Measures the grid's middle from three corner cells before anything moves, then shifts every cell
// by the same offset, which keeps the spacing intact. Empty handles are skipped.
void CentreGridOn(const std::vector<std::vector<engine::Handle<Object>>>& grid, int rows, int cols,
                  engine::Vec2 anchor) {
  if (rows < 1 || cols < 1 || grid.size() != size_t(rows)) return;
  auto at = [&](int row, int column) -> Object* {
    const auto& line = grid[size_t(row)];
    return size_t(column) < line.size() ? line[size_t(column)].get() : nullptr;
  };
  Object* first = at(0, 0);
  Object* lastInRow = at(0, cols - 1);
  Object* lastInColumn = at(rows - 1, 0);
  if (!first || !lastInRow || !lastInColumn) return;
  // With three columns at x = 0, 1.1 and 2.2 and an anchor at 0, the middle is 1.1 and each cell
  // moves by -1.1.
  engine::Vec2 middle{(first->transform.position.x + lastInRow->transform.position.x) / 2,
                      (first->transform.position.y + lastInColumn->transform.position.y) / 2};
  engine::Vec2 offset = middle - anchor;
  for (const auto& line : grid) {
    for (const auto& handle : line) {
      if (Object* o = handle.get()) o->transform.position = o->transform.position - offset;
    }
  }
}
