// The main menu's quick-actions button: a radial menu in the lower left corner that fans out
// sound, music and language.
#pragma once

#include <functional>

#include "engine/core/Object.h"

namespace layout {

struct QuickActionCalls {
  std::function<void()> language;
};

void BuildQuickActions(engine::Object& panel, QuickActionCalls calls);

}  // namespace layout
