// The toast of every scene: a dark pill of text low on the screen, over everything else.
#pragma once

#include "engine/core/Scene.h"

namespace layout {

// Adds the hidden toast canvas to a scene; engine::Toast::ShowIn finds it.
void BuildToast(engine::Scene& scene);

}  // namespace layout
