// The game's scenes by name and build index.
#pragma once

#include "engine/core/Engine.h"

namespace layout {

void RegisterScenes(engine::Engine& engine);
void BuildMain(engine::Scene& scene);
void BuildTavro(engine::Scene& scene);
void BuildInvert(engine::Scene& scene);
// The level editor, a developer scene outside the game's build order.
void BuildLevelEditor(engine::Scene& scene);

}  // namespace layout
