// When a light-out board counts as solved.
#pragma once

#include <vector>

namespace lightout {

struct TileState {
  bool shown = true;    // holes are hidden and never count
  bool atGoal = false;  // shows the second picture
};

// Every shown tile shows the second picture; a board with no shown tile (nothing built) is never
// solved.
bool Solved(const std::vector<TileState>& tiles);

}  // namespace lightout
