// The level list screen both games share: home button, heading, the mode's name and a scrolling
// column of buttons.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "src/screens/ScrollRectSnap.h"

namespace layout {

struct LevelListScreen {
  engine::Object* canvas = nullptr;
  engine::Label* heading = nullptr;  // the controller refreshes it
  ScrollRectSnap* list =
      nullptr;  // the caller gives it its button template, backgrounds and action
};

LevelListScreen BuildLevelListScreen(engine::Scene& scene, const std::string& canvasName,
                                     const std::string& mode, engine::Vec2 buttonSize, float gap,
                                     std::function<void()> home);

}  // namespace layout
