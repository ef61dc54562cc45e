// Stepping a test's engine: a number of frames, or whole frames until some game time has passed.
#pragma once

#include <algorithm>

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

// Frames as a window or a page runs them: one when something is due, none while nothing is (the
// loop sleeps until its next timed wake, or until an event, which no one sends here). Up to
// `seconds` of time pass, fewer when the loop goes to sleep for good.
inline void SecondsAsTheLoopSleeps(engine::Engine& engine, double seconds) {
  double left = seconds;
  while (left > 1e-6) {
    const double idle = engine.IdleSeconds();
    const double step = std::max(idle, double(kFrame));
    if (idle < 0 || step > left) return;
    engine.Step(float(step));
    left -= step;
  }
}

}  // namespace testsupport
