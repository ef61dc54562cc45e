// The main menu's quick-actions button: a radial menu in the lower left corner that fans out
// sound, music, language and share.
#pragma once

#include <functional>

#include "engine/core/Object.h"

namespace layout {

// What the menu's own buttons do; each plays its click itself.
struct QuickActionCalls {
  std::function<void()> language;
  std::function<void()> share;
};

void BuildQuickActions(engine::Object& panel, QuickActionCalls calls);

}  // namespace layout
