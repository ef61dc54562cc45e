// Stepping a test's engine: a number of frames, or whole frames until some game time has passed.
#pragma once

#include "engine/core/Engine.h"

namespace testsupport {

inline constexpr float kFrame = 1.f / 60.f;

inline void Frames(engine::Engine& engine, int n, float dt = kFrame) {
  for (int i = 0; i < n; ++i) engine.Step(dt);
}

inline void Seconds(engine::Engine& engine, float seconds) {
  double until = engine.time().time + seconds - 1e-6;
  while (engine.time().time < until) engine.Step(kFrame);
}

}  // namespace testsupport
