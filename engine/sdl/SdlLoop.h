// The frame loop for a window: one call per frame (so a browser can drive it), SDL events turned
// into the engine's input, and a desktop driver that sleeps while nothing moves.
#pragma once

#include <functional>

#include <chrono>

#include "engine/core/Engine.h"

union SDL_Event;
struct SDL_KeyboardEvent;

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
  // With `mostSeconds` >= 0 it also wakes after that long (a script's real-time wait).
  void WaitForNextFrame(double mostSeconds = -1);
  // Turns one SDL event into engine input. False when it changes nothing on screen (a hover, a
  // key with no meaning), so an idle loop can go on sleeping.
  bool Handle(const SDL_Event& event);

  // Touch by fingers instead of the mouse SDL makes of the first one (the browser): each finger's
  // press counts. A finger that goes down while another holds ends that one's press where it is
  // (its tap counts), and becomes the pointer.
  void TakeFingers() { fingers_ = true; }

  // A driver that skipped frames on purpose (nothing was due) says how long, so the next frame
  // steps the whole time instead of treating it as a stall.
  void Slept(double seconds) { plannedSleep_ = seconds; }

  bool quit() const { return quit_ || engine_.quitRequested; }
  bool paused() const { return paused_; }
  bool minimised() const { return minimised_; }

 private:
  using Clock = std::chrono::steady_clock;
  void UpdatePause();
  // A key: F11 switches the window to the full screen and back (the desktop's convention); Escape
  // and the phone's back are the back key; arrows, Tab, Enter and Space the game's
  // keys (engine::InputKey). Others change nothing.
  bool HandleKey(const SDL_KeyboardEvent& key);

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
  bool fingers_ = false;
  bool fingerHeld_ = false;
  long long finger_ = 0;  // the finger that is the pointer, while fingerHeld_
  Vec2 fingerAt_;
  Vec2 FingerPoint(float x, float y) const;
};

// The window's own frames, one at a time: what the game loop runs, and what a script played in the
// window runs for its frames and waits, in real time.
class WindowFrames {
 public:
  WindowFrames(SdlLoop& loop, std::function<void()> afterFirstFrame)
      : loop_(loop), afterFirstFrame_(std::move(afterFirstFrame)) {}
  // One frame, then the sleep until the next is due (at most `mostSeconds` when >= 0). False once
  // the game has ended.
  bool One(double mostSeconds = -1);
  void Frames(int n);
  // Frames for `seconds` of real time; a screen at rest sleeps through them.
  void Wait(double seconds);
  bool ended() const { return ended_; }

 private:
  SdlLoop& loop_;
  std::function<void()> afterFirstFrame_;
  bool first_ = true;
  bool ended_ = false;
};

// Runs the game in its window until it quits. Returns the process exit code: 0, or the script's.
// afterFirstFrame runs once the first frame is on screen (the sound device opens then). A script,
// when given, plays first through the window's frames; then the player has the window.
int RunWindow(Engine& engine, SdlRender& render, const std::function<void()>& afterFirstFrame = {},
              const std::function<int(WindowFrames&)>& script = {});

}  // namespace engine
