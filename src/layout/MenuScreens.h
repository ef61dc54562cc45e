// The main menu's panels: settings, how-to-play pages, credits, exit dialog, more games and the
// language screen.
#pragma once

#include "engine/core/Object.h"
#include "src/screens/GameController.h"

namespace layout {

// Builds every panel, hidden, under the main canvas and points the controller's fields at them.
void BuildMenuScreens(engine::Object& canvas, GameController& gc);

}  // namespace layout
