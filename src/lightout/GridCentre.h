// Centring a grid of cells on an anchor, as both grid builders lay their cells out.
#pragma once

#include <vector>

#include "engine/core/Object.h"

// Moves every cell of grid ([row][column]) so that the midpoint of cells [0, 0], [0, cols - 1]
// and [rows - 1, 0] lands on anchor; positions and anchor are in the grid's parent's units. A grid
// that lacks one of those three cells is left as it is.
void CentreGridOn(const std::vector<std::vector<engine::Handle<engine::Object>>>& grid, int rows,
                  int cols, engine::Vec2 anchor);
