// The light-out completion rule.
#include "src/lightout/rules/LightOutSolved.h"

namespace lightout {

bool Solved(const std::vector<TileState>& tiles) {
  bool any = false;
  for (const TileState& tile : tiles) {
    if (!tile.shown) continue;
    if (!tile.atGoal) return false;
    any = true;
  }
  // Reaching this line means no shown tile failed, so the flag only tells a full match from all
  // holes.
  return any;
}

}  // namespace lightout
