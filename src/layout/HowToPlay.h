// The how-to-play pages: the colour cycle and both modes, one page for each power with a picture
// of a board before and after it, and light out's page.
#pragma once

#include "engine/core/Object.h"
#include "src/screens/GameController.h"

namespace layout {

// Builds the pages as children of `card` and fills the controller's page fields.
void BuildRulePages(engine::Object& card, GameController& gc);
// Light out's page as a child of `parent`: a small board of lamps before and after a press, the
// rule, and the keys when the device has a keyboard. Its texts follow the language by themselves.
engine::Object& LightOutRulePage(engine::Object& parent, bool keyboard);

}  // namespace layout
