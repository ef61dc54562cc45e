// The headless script runner: plays a plain-text script of taps, drags, waits, screenshots, dumps
// and expectations. One command a line:
//
// - tap X Y | tap @Name: press and release (reference pixels, or the centre of a named object)
// - drag P P ...: press on the first point, move through the rest, release (P: X,Y or @Name)
// - key back: the back key; key up|down|left|right|tab|shift+tab|enter|space: a key of keyboard
//   play (the arrows and Tab move the focus ring or a board's cursor, Enter and Space press)
// - wait SECONDS | frames N: advance game time by fixed 1/60 s frames
// - pause | resume: the application's pause events
// - shot FILE.png | dump FILE: a screenshot, a dump of every object of the loaded scenes
// - expect @Name active | inactive | absent | interactable | disabled | text "..."
//   (inactive: the object exists and is hidden; absent: no such object)
// - expect @Name focused: the keys' focus ring is shown on it (a board's cursor: on that tile)
// - expect @Name at X Y: the centre of its rectangle on screen, within 1.5 pixels
// - expect pref KEY VALUE
// - expect log "fragment": a line after the one the previous `expect log` matched (or after the
//   last `log mark`) contains it; a line matched once never satisfies a later check
// - log mark: later `expect log` lines look only at what is logged from here on
// - expect png FILE W H: a PNG picture of that size is at FILE
// - pref text|int|float KEY VALUE: store a preference (then `load Main` to start over with it); the
//   value must be wholly a number of its kind
// - load SCENE: load a scene by name (a name no scene has fails the line)
// - advert finish|close: the full-screen advert runs to its end and closes, or closes now
// - advert fail banner|interstitial|rewarded: the load of that advert in progress (or the next)
//   fails
// - solve: tap what solves the board in play (the game's own solving taps); fails with none in
//   play; solve keys: the same with keys alone (Tab to the board, arrows to each tile, Enter)
// - quit: end the game (a window closes)
// - permission ask yes|no|later: from here the system holds notifications back until the player
//   allows them, as a browser does, and the player has not been asked yet; asked, the player says
//   yes (allowed from then on), no (refused, never asked again) or later (the question dismissed)
// - permission granted|denied: the same system, the player's answer already given
// - clock set 2026-12-24T09:00:00+02:00 | clock advance -30h | clock advance 23h59m
// - clock zone Europe/Paris | clock zone system | clock system: hold, move or zone the device
//   clock (`clock system` runs it again); the clock keeps to the years 1971 to 2199; in a window
//   the zone is named before the first frame (sound starts after it and fixes the zone)
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/DeviceClock.h"
#include "engine/storage/PrefStore.h"

namespace engine {

struct ScriptHooks {
  // The stored value of a preference as text, or none when the key is absent.
  std::function<std::optional<std::string>(const std::string&)> readPref;
  // Stores a preference of a kind ("text", "int", "float"); false when the value does not fit the
  // kind.
  std::function<bool(const std::string& kind, const std::string& key, const std::string& value)>
      writePref;
  // Does what a player does to the advert service's adverts ("finish", "close") or makes a load of
  // a kind fail ("fail", kind); false when the service has nothing to do it to.
  std::function<bool(const std::string& action, const std::string& kind)> advert;
  // The screen points whose taps, in order, solve the board in play; empty when there is none.
  std::function<std::vector<Vec2>()> solvingTaps;
  // A signal that asks the run to stop (SIGINT, SIGTERM), or 0. Looked at before every frame.
  std::function<int()> stopSignal;
  // The device clock the game reads, for the clock commands; none makes them fail.
  DeviceClock* clock = nullptr;
};

// Fills readPref and writePref over a preference store (none: every pref line fails). A value that
// is not wholly a number of its kind ("12abc", "nan") stores nothing.
void UsePrefStore(ScriptHooks& hooks, PrefStore* store);

// How the script's time passes. Without these, every frame is a fixed 1/60 s step (headless runs);
// a window plays the script in real time through them.
struct ScriptPace {
  std::function<void(int frames)> frames;
  std::function<void(double seconds)> wait;
};

class ScriptRunner {
 public:
  static constexpr float kFrame = 1.f / 60.f;
  // One step of a script may advance at most an hour of game time.
  static constexpr float kLongestWait = 3600.f;
  static constexpr int kMostFrames = 3600 * 60;

  ScriptRunner(Engine& engine, ScriptHooks hooks, std::ostream& out)
      : engine_(engine), hooks_(std::move(hooks)), out_(out) {}

  // 0 when every line ran and every expectation held, 1 when one failed, 2 when the script cannot
  // be read, 128 + the signal when a stop signal ended it early.
  int RunFile(const std::string& path);
  int RunText(std::string_view text, const std::string& name);
  void Frames(int n);
  void SetPace(ScriptPace pace) { pace_ = std::move(pace); }
  // The screen point of a named object: its collider's centre, else its rectangle's centre.
  std::optional<Vec2> PointOf(const std::string& name) const;

 private:
  bool RunLine(const std::string& line);
  // True once a stop signal came; remembered.
  bool Stopping();
  bool Tap(const std::string& args);
  bool Drag(const std::string& args);
  bool Solve(const std::string& args);
  bool SolveByKeys(const std::vector<Vec2>& taps);
  bool Expect(const std::string& args);
  bool Clock(const std::string& args);
  bool Permission(const std::string& args);
  bool Fail(const std::string& why);
  std::optional<Vec2> ParsePoint(const std::string& token) const;

  Engine& engine_;
  ScriptHooks hooks_;
  std::ostream& out_;
  std::string current_;
  int lineNo_ = 0;
  int stoppedBy_ = 0;
  // The first log line the next `expect log` may match.
  uint64_t logFrom_ = 0;
  std::string name_;
  ScriptPace pace_;
  // The player's side of a system that asks before notifications show (set by `permission`);
  // shared with the engine's system actions, which may outlive the runner.
  struct Asking {
    enum class State { NotAsked, Granted, Denied };
    State state = State::NotAsked;
    State answer = State::NotAsked;  // what the next question gets
  };
  std::shared_ptr<Asking> asking_;
};

}  // namespace engine
