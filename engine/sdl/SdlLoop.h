// The frame loop for a window: one call per frame (so a browser can drive it), SDL events turned
// into the engine's input, and a desktop driver that sleeps while nothing moves.
#pragma once

#include <functional>

#include <chrono>

#include "engine/core/Engine.h"

union SDL_Event;

namespace engine {

class SdlRender;

class SdlLoop {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60;

  SdlLoop(Engine& engine, SdlRender& render);

  // One frame: every waiting event, one engine step by the real time since the last frame, one
  // draw. False once the game should end.
  bool Frame();
  // Desktop only: blocks until the next frame is due, that is an event, the engine's next timed
  // wake, or (while something moves) the 60 Hz frame cap. Minimised, only an event or a wait of
  // the unscaled clock wakes it.
  void WaitForNextFrame();
  // Turns one SDL event into engine input. False when it changes nothing on screen (a hover, a
  // key with no meaning), so an idle loop can go on sleeping.
  bool Handle(const SDL_Event& event);

  bool quit() const { return quit_ || engine_.quitRequested; }
  bool paused() const { return paused_; }
  bool minimised() const { return minimised_; }

 private:
  using Clock = std::chrono::steady_clock;
  void UpdatePause();

  Engine& engine_;
  SdlRender& render_;
  Clock::time_point lastFrame_;
  bool firstFrame_ = true;
  double plannedSleep_ = 0;
  bool quit_ = false;
  bool held_ = false;
  bool focused_ = true;
  bool minimised_ = false;
  bool background_ = false;
  bool paused_ = false;
};

// Runs the game in its window until it quits. Returns the process exit code.
// afterFirstFrame runs once the first frame is on screen (the sound device opens then).
int RunWindow(Engine& engine, SdlRender& render, const std::function<void()>& afterFirstFrame = {});

}  // namespace engine
