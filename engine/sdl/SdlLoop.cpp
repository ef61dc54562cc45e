// The window's frame loop and input translation.
//
// Touch: SDL turns each touch into mouse events as well as finger events. Presses are taken once:
// on the desktop through the mouse events (synthesised ones included), finger events ignored; in a
// browser (TakeFingers) through the finger events, so a second finger counts too, and the mouse SDL
// makes of the first finger is ignored.
#include "engine/sdl/SdlLoop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/log/Log.h"
#include "engine/sdl/SdlRender.h"

namespace engine {

SdlLoop::SdlLoop(Engine& engine, SdlRender& render) : engine_(engine), render_(render) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  lastFrame_ = Clock::now();
}

bool SdlLoop::Frame() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  if (quit()) return false;
  Clock::time_point now = Clock::now();
  double elapsed =
      firstFrame_ ? kFrameSeconds : std::chrono::duration<double>(now - lastFrame_).count();
  firstFrame_ = false;
  lastFrame_ = now;
  engine_.Step(StepSeconds(elapsed, plannedSleep_));
  plannedSleep_ = 0;
  engine_.Draw();
  return !quit();
}

void SdlLoop::WaitForNextFrame(double mostSeconds) {
  if (quit()) return;
  double idle = minimised_ ? engine_.HiddenIdleSeconds() : engine_.IdleSeconds();
  if (mostSeconds >= 0) idle = idle < 0 ? mostSeconds : std::min(idle, mostSeconds);
  if (idle != 0) {
    // Sleep until something shows or the engine's next timed wake; an event that changes
    // nothing (the pointer hovering) is taken and the sleep goes on.
    Clock::time_point start = Clock::now();
    SDL_Event event;
    while (true) {
      int got = 0;
      if (idle < 0) {
        got = SDL_WaitEvent(&event);
      } else {
        double left = idle - std::chrono::duration<double>(Clock::now() - start).count();
        if (left <= 0) break;
        got = SDL_WaitEventTimeout(&event, int(std::ceil(left * 1000)));
      }
      if (!got || Handle(event)) break;
    }
    if (idle > 0) plannedSleep_ = idle;
  }
  double since = std::chrono::duration<double>(Clock::now() - lastFrame_).count();
  if (since < kFrameSeconds) SDL_Delay(Uint32(std::ceil((kFrameSeconds - since) * 1000)));
}

void SdlLoop::UpdatePause() {
  bool paused = background_ || minimised_ || !focused_;
  if (paused == paused_) return;
  paused_ = paused;
  engine_.ApplicationPause(paused);
}

namespace {

// The game's keys by what SDL calls them; a held key repeats the arrows only, so Enter and Tab
// act once a press.
std::optional<engine::InputKey> GameKey(const SDL_KeyboardEvent& k) {
  bool shift = (k.keysym.mod & KMOD_SHIFT) != 0;
  switch (k.keysym.sym) {
    case SDLK_UP:
      return engine::InputKey::Up;
    case SDLK_DOWN:
      return engine::InputKey::Down;
    case SDLK_LEFT:
      return engine::InputKey::Left;
    case SDLK_RIGHT:
      return engine::InputKey::Right;
    case SDLK_TAB:
      return shift ? engine::InputKey::BackTab : engine::InputKey::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return engine::InputKey::Enter;
    case SDLK_SPACE:
      return engine::InputKey::Space;
    default:
      return std::nullopt;
  }
}

bool Repeats(engine::InputKey key) {
  return key == engine::InputKey::Up || key == engine::InputKey::Down ||
         key == engine::InputKey::Left || key == engine::InputKey::Right;
}

}  // namespace

bool SdlLoop::HandleKey(const SDL_KeyboardEvent& k) {
  if (k.keysym.sym == SDLK_F11) {
    if (k.repeat) return false;
    render_.ToggleFullscreen();
    engine_.drawList().Invalidate();
    return true;
  }
  if (k.keysym.sym == SDLK_ESCAPE || k.keysym.sym == SDLK_AC_BACK) {
    if (k.repeat) return false;
    engine_.BackKey();
    return true;
  }
  std::optional<engine::InputKey> key = GameKey(k);
  if (!key || (k.repeat && !Repeats(*key))) return false;
  engine_.KeyDown(*key);
  return true;
}

Vec2 SdlLoop::FingerPoint(float x, float y) const {
  int w = 0, h = 0;
  if (render_.window()) SDL_GetWindowSize(render_.window(), &w, &h);
  return render_.WindowToReference(x * float(w), y * float(h));
}

bool SdlLoop::Handle(const SDL_Event& e) {
  // With fingers taken, the mouse SDL makes of a touch is not (it follows the first finger only).
  if (fingers_) {
    bool button = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
    if (button && e.button.which == SDL_TOUCH_MOUSEID) return false;
    if (e.type == SDL_MOUSEMOTION && e.motion.which == SDL_TOUCH_MOUSEID) return false;
  }
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      return true;
    case SDL_FINGERDOWN:
      if (!fingers_) return false;
      if (fingerHeld_) engine_.PointerUp(fingerAt_);
      fingerHeld_ = true;
      finger_ = (long long)e.tfinger.fingerId;
      fingerAt_ = FingerPoint(e.tfinger.x, e.tfinger.y);
      engine_.PointerDown(fingerAt_);
      return true;
    case SDL_FINGERMOTION:
      if (!fingers_ || !fingerHeld_ || (long long)e.tfinger.fingerId != finger_) return false;
      fingerAt_ = FingerPoint(e.tfinger.x, e.tfinger.y);
      engine_.PointerMove(fingerAt_);
      return true;
    case SDL_FINGERUP:
      // A finger whose press a later one ended lifts with nothing left to do.
      if (!fingers_ || !fingerHeld_ || (long long)e.tfinger.fingerId != finger_) return false;
      fingerHeld_ = false;
      engine_.PointerUp(FingerPoint(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT) return false;
      held_ = true;
      engine_.PointerDown(render_.WindowToReference(float(e.button.x), float(e.button.y)));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || !held_) return false;
      held_ = false;
      engine_.PointerUp(render_.WindowToReference(float(e.button.x), float(e.button.y)));
      return true;
    case SDL_MOUSEMOTION:
      // A finger only moves while it touches: hovering sends nothing.
      if (!held_) return false;
      engine_.PointerMove(render_.WindowToReference(float(e.motion.x), float(e.motion.y)));
      return true;
    case SDL_KEYDOWN:
      return HandleKey(e.key);
    case SDL_APP_WILLENTERBACKGROUND:
      background_ = true;
      UpdatePause();
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      background_ = false;
      UpdatePause();
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimised_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimised_ = false;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The next frame is drawn whole.
          engine_.drawList().Invalidate();
          break;
        default:
          break;
      }
      UpdatePause();
      return e.window.event != SDL_WINDOWEVENT_ENTER && e.window.event != SDL_WINDOWEVENT_LEAVE &&
             e.window.event != SDL_WINDOWEVENT_MOVED;
    default:
      return false;
  }
}

bool WindowFrames::One(double mostSeconds) {
  if (ended_) return false;
  if (!loop_.Frame()) {
    ended_ = true;
    return false;
  }
  if (first_ && afterFirstFrame_) afterFirstFrame_();
  first_ = false;
  loop_.WaitForNextFrame(mostSeconds);
  return true;
}

void WindowFrames::Frames(int n) {
  // A frame apiece, even on a screen at rest that would otherwise sleep until an event.
  for (int i = 0; i < n && One(SdlLoop::kFrameSeconds); ++i) {
  }
}

void WindowFrames::Wait(double seconds) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(seconds));
  while (Clock::now() < until) {
    double left = std::chrono::duration<double>(until - Clock::now()).count();
    if (!One(std::max(left, 0.0))) return;
  }
}

int RunWindow(Engine& engine, SdlRender& render, const std::function<void()>& afterFirstFrame,
              const std::function<int(WindowFrames&)>& script) {
  if (!render.ok()) {
    Log::Error("no window to run in");
    return 1;
  }
  SdlLoop loop(engine, render);
  WindowFrames frames(loop, afterFirstFrame);
  int result = script ? script(frames) : 0;
  while (frames.One()) {
  }
  // The script ended the game: the window goes at once.
  return result;
}

}  // namespace engine
