// `quiltra --capture-targets DIR`: the target picture of every shipped pattern level, drawn
// through the level editor's own read-and-capture path.
#pragma once

#include <ostream>
#include <string>

#include "engine/core/Engine.h"

// Loads the editor scene, reads each level TextFiles/PatternFlip/1 .. N in turn and writes its
// 512 x 512 picture as DIR/PatternFlip/<n>.png. 0 when every picture was written, 1 otherwise.
int CaptureTargets(engine::Engine& engine, const std::string& dir, std::ostream& out);
