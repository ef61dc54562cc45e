// libFuzzer target for scripts played through the game itself: its scenes, store, adverts, clock
// and solving taps, as `quiltra --headless` runs them. No script may crash the game or end other
// than passing or failing. Each input starts a new game on an emptied store.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"
#include "engine/headless/ScriptRunner.h"
#include "engine/log/Log.h"
#include "engine/services/DesktopNotifications.h"
#include "engine/services/DeviceClock.h"
#include "engine/storage/PrefStore.h"
#include "fuzz/FuzzSupport.h"
#include "src/ads/LocalAdverts.h"
#include "src/layout/Adverts.h"
#include "src/layout/ClassWide.h"
#include "src/layout/Scenes.h"
#include "src/layout/Solve.h"
#include "src/profile/PlayerData.h"
#include "src/services/LocalNotification.h"
#include "src/services/SceneNames.h"

namespace {

// What one input may do: no file is written (shot, dump; see ScriptLines), and every input runs in
// well under a second.
constexpr int kMostFrames = 240;

// A wait or a frame count is cut to a few seconds of game time.
bool Tamed(const std::string& verb, std::string& line) {
  if (verb != "wait" && verb != "frames") return true;
  double amount = 0;
  std::istringstream number(line.substr(line.find(verb) + verb.size()));
  number >> amount;
  const double frames = verb == "wait" ? amount * 60 : amount;
  if (!(frames <= kMostFrames)) line = verb == "wait" ? "wait 4" : "frames 240";
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::NullRenderBackend render;
  static engine::NullAudioBackend audio;
  static std::unique_ptr<engine::PrefStore> store =
      engine::PrefStore::Open((fuzzsupport::ScratchRoot() / "prefs.db").string());
  fuzzsupport::Check(store != nullptr, "a scratch store opens");
  store->DeleteAll();
  const std::string script = fuzzsupport::ScriptLines(fuzzsupport::Input(data, size), Tamed);

  layout::ResetClassWideValues();
  PlayerData::store = store.get();
  engine::DeviceClock clock;
  engine::Engine engine(QUILTRA_RESOURCES, render, audio, 7);
  engine::DesktopNotifications notifications(store.get(), clock, nullptr,
                                             engine.resources().root());
  LocalNotification::service = &notifications;
  LocalNotification::clock = &clock;
  engine.SetClock(&clock);
  LocalAdverts adverts(engine, LocalAdverts::LoadSettings(engine.resources()),
                       layout::BuildAdvertOverlay);
  engine.SetAdverts(&adverts);
  layout::RegisterScenes(engine);
  {
    engine::PrefStore::Transaction seeds(store.get());
    engine.LoadSceneNow(scenes::kMain);
    seeds.Commit();
  }

  engine::ScriptHooks hooks;
  engine::UsePrefStore(hooks, store.get());
  hooks.advert = [&adverts](const std::string& action, const std::string& kind) {
    return adverts.Act(action, kind);
  };
  hooks.solvingTaps = [&engine] { return layout::SolvingTaps(engine); };
  hooks.clock = &clock;
  std::ostringstream out;
  engine::ScriptRunner runner(engine, hooks, out);
  const int result = runner.RunText(script, "fuzz.qts");
  fuzzsupport::Check(result == 0 || result == 1, "a script passes or fails");

  engine.SetAdverts(nullptr);
  LocalNotification::service = nullptr;
  LocalNotification::clock = nullptr;
  PlayerData::store = nullptr;
  engine::Log::ClearRecent();
  return 0;
}
