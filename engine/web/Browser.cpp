// The browser glue. Events the page sees while it is hidden (no animation frames run then) reach
// the engine at once through exported functions, so a pause is handled before the tab sleeps.
#include "engine/web/Browser.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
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

// Whether this animation frame has anything to do: input waiting, something moving, or the
// engine's next timed wake due. An idle screen draws nothing, as on the desktop.
bool FrameDue(BrowserGame& game) {
  if (game.redraw) return true;
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
  double idle = game.engine->IdleSeconds();
  if (idle == 0) return true;
  if (idle < 0) return false;
  double since =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - game.lastFrame).count();
  return since + SdlLoop::kFrameSeconds / 2 >= idle;
}

void FollowPageSize(BrowserGame& game);

void OneFrame(void*) {
  BrowserGame& game = Game();
  if (!game.engine || !game.loop) return;
  if (emscripten_get_device_pixel_ratio() != game.pixelRatio) FollowPageSize(game);
  if (!game.touched &&
      SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONDOWN) > 0) {
    game.touched = true;
    if (game.firstTouch) game.firstTouch();
  }
  if (!FrameDue(game)) return;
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
}

}  // namespace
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
}

// The browser's back button (the page keeps one history entry to catch it).
EMSCRIPTEN_KEEPALIVE void quiltra_web_back() {
  engine::BrowserGame& game = engine::Game();
  if (game.engine) game.engine->BackKey();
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
  BrowserGame& game = Game();
  game.engine = &engine;
  game.loop = &loop;
  game.render = &render;
  FollowPageSize(game);  // the safe area, known once the page is laid out
  game.firstTouch = std::move(firstTouch);
  EM_ASM({
    if (Module.quiltraStarted) Module.quiltraStarted();
  });
  // 0 frames a second: on the page's animation frames. Simulating an endless loop keeps main's
  // stack, and so the engine and everything it holds, alive for the life of the page.
  emscripten_set_main_loop_arg(OneFrame, nullptr, 0, 1);
}

}  // namespace engine
