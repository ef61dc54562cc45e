// The browser glue. Events the page sees while it is hidden (no animation frames run then) reach
// the engine at once through exported functions, so a pause is handled before the tab sleeps.
#include "engine/web/Browser.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/headless/ScriptRunner.h"
#include "engine/log/Log.h"
#include "engine/sdl/SdlLoop.h"
#include "engine/sdl/SdlRender.h"
#include "engine/storage/PrefStore.h"

// clang-format off
EM_JS(int, quiltra_js_share, (const char* subject, const char* text), {
  var title = UTF8ToString(subject);
  var body = UTF8ToString(text);
  if (navigator.share) {
    navigator.share({title: title, text: body}).catch(function(e) {});
    return 1;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(title + "\n" + body).catch(function(e) {});
    return 1;
  }
  return 0;
});
// clang-format on

namespace engine {
namespace {

struct BrowserGame {
  Engine* engine = nullptr;
  PrefStore* store = nullptr;
  SdlLoop* loop = nullptr;
  SdlRender* render = nullptr;
  std::function<void()> firstTouch;
  std::function<void(bool kept)> storeKept;
  bool touched = false;
  bool paused = false;
  bool firstFrameShown = false;
  // The page changed under the game (a new size, a picture that arrived): the next frame is drawn.
  bool redraw = false;
  // The page's main loop is stopped: nothing moves and nothing is due. An event, a change of the
  // page or the timer of the next timed thing starts it again.
  bool asleep = false;
  long wakeTimer = 0;     // the page's timer for the next timed thing, while asleep (0: none)
  double pixelRatio = 0;  // the page's device pixel ratio the canvas was last sized for
  std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();
  // Cost of the frames drawn since the test last asked (update and draw, in milliseconds).
  int framesDrawn = 0;
  double frameMsTotal = 0;
  double frameMsMost = 0;
};

BrowserGame& Game() {
  static BrowserGame game;
  return game;
}

// A wait longer than this stops the loop and sets a timer; a shorter one waits in animation frames.
constexpr double kLongestFrameWait = 2 * SdlLoop::kFrameSeconds;

double SecondsSinceLastFrame(const BrowserGame& game) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - game.lastFrame).count();
}

// Seconds until the next frame is due: 0 for the next animation frame (input waiting, something
// moving), the engine's next timed wake, or negative when only an event can change the screen. A
// hidden page only wakes for waits of the unscaled clock (an invitation falling due).
double SecondsToNextFrame(const BrowserGame& game) {
  if (game.redraw) return 0;
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return 0;
  double idle = game.paused ? game.engine->HiddenIdleSeconds() : game.engine->IdleSeconds();
  if (idle <= 0) return idle;
  return std::max(idle - SecondsSinceLastFrame(game), 0.0);
}

void FollowPageSize(BrowserGame& game);
void RestartFrames(BrowserGame& game);

// While asleep: the next timed thing is due.
void WakeOnTimer(void*) {
  Game().wakeTimer = 0;
  WakeBrowserFrames();
}

// Nothing to draw for a while: the page's main loop stops (no animation frame at all, as a page
// with nothing on it), to start again at the next timed thing or anything that comes from outside.
void Sleep(BrowserGame& game, double seconds) {
  game.asleep = true;
  emscripten_pause_main_loop();
  if (seconds > 0) {
    game.wakeTimer = emscripten_set_timeout(WakeOnTimer, std::ceil(seconds * 1000), nullptr);
  }
}

void OneFrame(void*) {
  BrowserGame& game = Game();
  if (!game.engine || !game.loop) return;
  // A change of pixel ratio wakes the loop too (the page watches it); a frame that runs anyway
  // looks again, in case the browser did not say.
  if (emscripten_get_device_pixel_ratio() != game.pixelRatio) FollowPageSize(game);
  if (!game.touched &&
      SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONDOWN) > 0) {
    game.touched = true;
    if (game.firstTouch) game.firstTouch();
  }
  double due = SecondsToNextFrame(game);
  if (due < 0 || due > kLongestFrameWait) {
    Sleep(game, due);
    return;
  }
  // A wait of a frame or two is taken in animation frames; within half a frame counts as now.
  if (due > SdlLoop::kFrameSeconds / 2) return;
  auto now = std::chrono::steady_clock::now();
  game.loop->Slept(std::chrono::duration<double>(now - game.lastFrame).count());
  game.lastFrame = now;
  game.redraw = false;
  if (!game.loop->Frame()) {
    // A page cannot close itself: stopping the loop would only freeze it. The game plays on.
    Log::Warning("the game asked to end; a page stays open, so it plays on");
    game.engine->quitRequested = false;
  }
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - now).count();
  ++game.framesDrawn;
  game.frameMsTotal += ms;
  game.frameMsMost = std::max(game.frameMsMost, ms);
  if (!game.firstFrameShown) {
    game.firstFrameShown = true;
    EM_ASM({
      if (Module.quiltraFirstFrame) Module.quiltraFirstFrame();
    });
  }
  // Asleep at once when nothing is due, rather than one more animation frame to find it out.
  due = SecondsToNextFrame(game);
  if (due < 0 || due > kLongestFrameWait) Sleep(game, due);
}

// The loop starts over on its current timing (a frame now, by animation frame or by timer), whether
// it slept or not: a frame already asked for on the old timing is dropped.
void RestartFrames(BrowserGame& game) {
  game.asleep = false;
  if (game.wakeTimer) emscripten_clear_timeout(game.wakeTimer);
  game.wakeTimer = 0;
  emscripten_resume_main_loop();
}

// SDL calls this for every event it queues (taps, keys, the window's own events), from the page's
// event handlers: the loop wakes to take it.
int WakeOnEvent(void*, SDL_Event*) {
  WakeBrowserFrames();
  return 0;
}

// The canvas's backing store takes the page's size in device pixels; the next frame is drawn
// whole at that size.
void FollowPageSize(BrowserGame& game) {
  if (!game.render || !game.render->window()) return;
  int width = 0, height = 0;
  BrowserPageSize(width, height);
  if (width <= 0 || height <= 0) return;
  int now = 0, nowHeight = 0;
  SDL_GetWindowSize(game.render->window(), &now, &nowHeight);
  // The safe area's insets, CSS pixels to device pixels.
  double dpr = emscripten_get_device_pixel_ratio();
  game.pixelRatio = dpr;
  Insets insets;
  insets.top = int(std::lround(dpr * EM_ASM_DOUBLE({ return Module.quiltraSafeInsets()[0]; })));
  insets.right = int(std::lround(dpr * EM_ASM_DOUBLE({ return Module.quiltraSafeInsets()[1]; })));
  insets.bottom = int(std::lround(dpr * EM_ASM_DOUBLE({ return Module.quiltraSafeInsets()[2]; })));
  insets.left = int(std::lround(dpr * EM_ASM_DOUBLE({ return Module.quiltraSafeInsets()[3]; })));
  game.render->SetInsets(insets);
  if (now != width || nowHeight != height) {
    SDL_SetWindowSize(game.render->window(), width, height);
    Log::Info("page size " + std::to_string(width) + " x " + std::to_string(height) +
              " device pixels");
  }
  if (game.engine) game.engine->drawList().Invalidate();
  game.redraw = true;
  WakeBrowserFrames();
}

}  // namespace

void WakeBrowserFrames() {
  BrowserGame& game = Game();
  if (game.asleep) RestartFrames(game);
}

}  // namespace engine

extern "C" {

// The page became hidden (1) or visible again (0), or is being left (pagehide counts as hidden).
EMSCRIPTEN_KEEPALIVE void quiltra_web_pause(int hidden) {
  engine::BrowserGame& game = engine::Game();
  if (!game.engine || game.paused == (hidden != 0)) return;
  game.paused = hidden != 0;
  game.engine->ApplicationPause(game.paused);
  // A hidden page gets no animation frames; timed frames keep the background work going (the
  // browser slows them to about one a second or less, enough for invitations due hours later).
  if (game.paused) {
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 1000);
  } else {
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  }
  // The first frame after coming back must not count the time away as play.
  game.lastFrame = std::chrono::steady_clock::now();
  // A frame now on the new timing: one asked for from a page being hidden would never come.
  engine::RestartFrames(game);
}

// For the browser test, which plays with real touches: where a named object is, in reference
// pixels ("x y"), or "" when it is not on screen.
EMSCRIPTEN_KEEPALIVE const char* quiltra_web_point(const char* name) {
  static std::string answer;
  answer.clear();
  engine::BrowserGame& game = engine::Game();
  if (!game.engine) return answer.c_str();
  engine::ScriptRunner runner(*game.engine, {}, std::cout);
  if (auto p = runner.PointOf(name)) answer = std::to_string(p->x) + " " + std::to_string(p->y);
  return answer.c_str();
}

// For the browser test: every object of the loaded scenes, one a line (as the script runner's
// dump), so the test can read a board and tap its solution.
EMSCRIPTEN_KEEPALIVE const char* quiltra_web_dump() {
  static std::string answer;
  engine::BrowserGame& game = engine::Game();
  std::ostringstream out;
  if (game.engine) game.engine->DumpScenes(out);
  answer = out.str();
  return answer.c_str();
}

// For the browser test: "frames mean-ms most-ms" of the frames drawn since the last call.
EMSCRIPTEN_KEEPALIVE const char* quiltra_web_frame_stats() {
  static std::string answer;
  engine::BrowserGame& game = engine::Game();
  double mean = game.framesDrawn ? game.frameMsTotal / game.framesDrawn : 0;
  answer = std::to_string(game.framesDrawn) + " " + std::to_string(mean) + " " +
           std::to_string(game.frameMsMost);
  game.framesDrawn = 0;
  game.frameMsTotal = game.frameMsMost = 0;
  return answer.c_str();
}

// For the browser test: a stored preference as text, or "" when absent.
EMSCRIPTEN_KEEPALIVE const char* quiltra_web_pref(const char* key) {
  static std::string answer;
  engine::BrowserGame& game = engine::Game();
  std::optional<std::string> value;
  if (game.store) value = game.store->Describe(key);
  answer = value.value_or("");
  return answer.c_str();
}

// The page's size or pixel ratio changed (a turn of the phone, a resized window, a zoom).
EMSCRIPTEN_KEEPALIVE void quiltra_web_resize() {
  engine::FollowPageSize(engine::Game());
}

// A file fetched on first use has come (or failed and may be asked for again): redraw whole.
EMSCRIPTEN_KEEPALIVE void quiltra_web_file_arrived() {
  engine::BrowserGame& game = engine::Game();
  if (game.engine) game.engine->drawList().Invalidate();
  game.redraw = true;
  engine::WakeBrowserFrames();
}

// The page's copy of the store into IndexedDB failed (0) or works again (1).
EMSCRIPTEN_KEEPALIVE void quiltra_web_store_state(int kept) {
  engine::BrowserGame& game = engine::Game();
  if (kept) {
    engine::Log::Info("store: the browser keeps the game's progress again");
  } else {
    engine::Log::Warning("store: the browser cannot keep the game's progress right now");
  }
  if (game.storeKept) game.storeKept(kept != 0);
  game.redraw = true;
  engine::WakeBrowserFrames();
}

// The browser's back button (the page keeps one history entry to catch it).
EMSCRIPTEN_KEEPALIVE void quiltra_web_back() {
  engine::BrowserGame& game = engine::Game();
  if (game.engine) game.engine->BackKey();
  engine::WakeBrowserFrames();
}

}  // extern "C"

namespace engine {

void BrowserPageSize(int& width, int& height) {
  // The canvas covers the page; its pixels are the screen's own, so text and tiles are as sharp
  // as the phone can show them.
  width = EM_ASM_INT({
    var f = document.getElementById("frame");
    var r = f ? f.getBoundingClientRect() : {width : window.innerWidth};
    return Math.round(r.width * (window.devicePixelRatio || 1));
  });
  height = EM_ASM_INT({
    var f = document.getElementById("frame");
    var r = f ? f.getBoundingClientRect() : {height : window.innerHeight};
    return Math.round(r.height * (window.devicePixelRatio || 1));
  });
}

void KeepStoreInBrowser(PrefStore& store, std::function<void(bool kept)> kept) {
  Game().store = &store;
  Game().storeKept = std::move(kept);
  store.onCommit = [] {
    EM_ASM({
      if (Module.quiltraSyncStore) Module.quiltraSyncStore();
    });
  };
}

bool BrowserShare(const std::string& subject, const std::string& text) {
  return quiltra_js_share(subject.c_str(), text.c_str()) != 0;
}

void LeaveBrowserPage() {
  Log::Info("leaving the page");
  EM_ASM({
    if (Module.quiltraLeave) Module.quiltraLeave();
  });
}

bool BrowserWantsGpu() {
  return EM_ASM_INT({
           return new URLSearchParams(location.search).get("renderer") == "software" ? 0 : 1;
         }) != 0;
}

bool BrowserFetchOnFirstUse(const std::string& name) {
  std::string file = std::filesystem::path(name).lexically_normal().string();
  return EM_ASM_INT(
             { return Module.quiltraFetchLazy ? Module.quiltraFetchLazy(UTF8ToString($0)) : 0; },
             file.c_str()) != 0;
}

void RunInBrowser(Engine& engine, SdlRender& render, std::function<void()> firstTouch) {
  // A page being left is not the game quitting (SDL reports it so): it may come back from the
  // browser's page cache as it was.
  SDL_EventState(SDL_QUIT, SDL_IGNORE);
  static SdlLoop loop(engine, render);
  loop.TakeFingers();
  SDL_AddEventWatch(WakeOnEvent, nullptr);
  BrowserGame& game = Game();
  game.engine = &engine;
  game.loop = &loop;
  game.render = &render;
  FollowPageSize(game);  // the safe area, known once the page is laid out
  game.firstTouch = std::move(firstTouch);
  EM_ASM({
    if (Module.quiltraStarted) Module.quiltraStarted();
  });
  // 0 frames a second: on the page's animation frames, while anything is due (the loop sleeps
  // otherwise). Simulating an endless loop keeps main's stack, and so the engine and everything it
  // holds, alive for the life of the page.
  emscripten_set_main_loop_arg(OneFrame, nullptr, 0, 1);
}

}  // namespace engine
