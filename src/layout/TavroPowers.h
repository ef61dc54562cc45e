// The powers of the colour-flip scene: the power bar under the board, the running-power indicator,
// the four buy panels and the choice of plus, row and column.
#pragma once

#include "engine/core/Engine.h"
#include "src/board/FlipBoard.h"

namespace layout {

// The row under the board: the level clock on the left, the running power's pill on the right.
inline constexpr float kClockRowY = 374;

// Builds them on the play canvas and on a dialog canvas of their own, fills the board's power
// fields and its catalogue, and gives the tile template its plus outline. Call it after the board
// and its tile template exist.
void BuildPowers(engine::Scene& scene, FlipBoard& board, engine::Object& playingCanvas);

}  // namespace layout
