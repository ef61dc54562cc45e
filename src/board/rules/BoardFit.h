// How a board fills its square: the tiles' pitch and the ring of edge arrows around them. The ring
// is the backing's margin: the arrows sit on the border around the tiles, a gap in from its edges,
// so the tiles take the whole square but that border.
#pragma once

namespace boardfit {

struct Ring {
  float margin;        // backing around the tiles, where the arrows sit
  float gap;           // between an arrow and either edge of that border
  float arrowShare;    // an arrow's side as a share of the pitch ...
  float arrowLargest;  // ... up to this side
};

struct Fit {
  float pitch = 0;     // tile centre to tile centre
  float arrow = 0;     // an arrow's side
  float ringStep = 0;  // an edge tile's centre to its arrow's centre
};

// The fit of `across` tiles and the border with their two ring arrows into a square of `side`.
Fit FitSquare(int across, float side, const Ring& ring);

// Along one axis, the offset of cell `i` from the first tile's centre: tiles 0 .. count - 1 one
// pitch apart, and the ring's cells (-1 and count) one ring step out from the edge tiles.
float RingAlong(int i, int count, float pitch, float ringStep);

}  // namespace boardfit
