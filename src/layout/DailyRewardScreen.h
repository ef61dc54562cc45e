// The daily gift screen of "Main": a card over the menu with the gift boxes and the claim panel.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"

namespace layout {

// Builds the screen (hidden) and its controller; `coinTxt` is the menu's coin balance. Returns the
// screen's canvas, which shows while a gift waits to be opened and claimed.
engine::Object& BuildDailyReward(engine::Scene& scene, engine::Handle<engine::Label> coinTxt);

}  // namespace layout
