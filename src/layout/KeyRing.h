// The keyboard's focus ring of every scene.
#pragma once

#include "engine/core/Scene.h"

namespace layout {

// Adds the focus ring's canvas (over every dialog, under the toast) with the engine's KeyFocus.
void BuildKeyFocus(engine::Scene& scene);

}  // namespace layout
