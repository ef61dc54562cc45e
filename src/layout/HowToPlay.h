// The seven how-to-play pages: the colour cycle and both modes, then one page for each power with
// a picture of a board before and after it.
#pragma once

#include "engine/core/Object.h"
#include "src/screens/GameController.h"

namespace layout {

// Builds the pages as children of `card` and fills the controller's page fields.
void BuildRulePages(engine::Object& card, GameController& gc);

}  // namespace layout
