// The game's scenes by name and build index.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace layout {

void RegisterScenes(engine::Engine& engine);
// What the first screen cannot be drawn without, beside the pictures of its first frame (which
// the desktop program knows from its packed pictures): paths under the content folder.
std::vector<std::string> FirstScreenContent();
void BuildMain(engine::Scene& scene);
void BuildTavro(engine::Scene& scene);
void BuildInvert(engine::Scene& scene);
// The level editor, a developer scene outside the game's build order.
void BuildLevelEditor(engine::Scene& scene);

}  // namespace layout
