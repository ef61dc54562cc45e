// The taps that solve the board in play, for the script runner's `solve`.
#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace layout {

// Screen points to tap in order: on a colour-flip board every tile as often as it needs to reach
// its target, on a light-out board the solver's presses from the tiles as they stand. Empty when no
// board is in play, it is already solved, or no presses solve it.
std::vector<engine::Vec2> SolvingTaps(const engine::Engine& engine);

}  // namespace layout
