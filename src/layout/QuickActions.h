// The main menu's quick-actions button: a radial menu in the lower left corner that fans out
// sound, music, language and share.
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "src/board/BackKeyTargets.h"

namespace layout {

// What the menu's own buttons do; each plays its click itself.
struct QuickActionCalls {
  std::function<void()> language;
  std::function<void()> share;
};

// Gives the menu button, which carries the fan's RadialMenuController.
engine::Object& BuildQuickActions(engine::Object& panel, QuickActionCalls calls);
// The open fan as the back key sees it: folded as a tap on the menu button folds it.
BackKeyTargets::Panel QuickActionsPanel(engine::Object& menuButton);

}  // namespace layout
