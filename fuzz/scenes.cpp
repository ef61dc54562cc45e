// libFuzzer target for scripts played through the game itself: its scenes, store, adverts, clock
// and solving taps, as `quiltra --headless` runs them. No script may crash the game or end other
// than passing or failing. Each input starts a new game on an emptied store.
#include <algorithm>
#include <charconv>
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

// Lines kept to what one input may do: no file is written (shot, dump), and a wait or a frame
// count is cut to a few seconds of game time, so every input runs in well under a second.
constexpr int kMostFrames = 240;

std::string Tamed(const std::string& text) {
  std::istringstream in(text);
  std::string line, kept;
  while (std::getline(in, line)) {
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos) continue;
    const std::string verb = line.substr(start, line.find(' ', start) - start);
    if (verb == "shot" || verb == "dump") continue;
    if (verb == "wait" || verb == "frames") {
      const std::string rest = line.substr(start + verb.size());
      double amount = 0;
      std::istringstream number(rest);
      number >> amount;
      const double frames = verb == "wait" ? amount * 60 : amount;
      if (!(frames <= kMostFrames)) line = verb == "wait" ? "wait 4" : "frames 240";
    }
    kept += line + "\n";
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::NullRenderBackend render;
  static engine::NullAudioBackend audio;
  static std::unique_ptr<engine::PrefStore> store =
      engine::PrefStore::Open((fuzzsupport::ScratchRoot() / "prefs.db").string());
  fuzzsupport::Check(store != nullptr, "a scratch store opens");
  store->DeleteAll();
  const std::string script = Tamed(std::string(reinterpret_cast<const char*>(data), size));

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
  hooks.readPref = [](const std::string& key) { return store->Describe(key); };
  hooks.writePref = [](const std::string& kind, const std::string& key, const std::string& value) {
    if (kind == "text") return store->SetString(key, value);
    int number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    return kind == "int" && error == std::errc() && end == value.data() + value.size() &&
           store->SetInt(key, number);
  };
  hooks.advert = [&adverts](const std::string& action, const std::string& kind) {
    if (action == "finish") return adverts.WatchToEnd();
    if (action == "close") return adverts.CloseEarly();
    if (action != "fail") return false;
    for (engine::AdKind k :
         {engine::AdKind::Banner, engine::AdKind::Interstitial, engine::AdKind::Rewarded}) {
      if (kind == engine::AdKindName(k)) {
        adverts.FailLoad(k);
        return true;
      }
    }
    return false;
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
