// A headless engine over a scratch preference store, with every service's registration forgotten.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"
#include "engine/log/Log.h"
#include "engine/services/StringTables.h"
#include "engine/storage/PrefStore.h"
#include "src/layout/ClassWide.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/PlayerData.h"
#include "src/services/ActionEventDispatcher.h"
#include "src/services/SoundManager.h"
#include "tests/support/TempFolder.h"

// Gives each test a preference store in a temporary folder and an engine on null backends, whose
// recorded volumes and clips the tests can read. Set-up opens the store, resets the class-wide
// values, points PlayerData at the store and only then builds the engine; tear-down starts with
// the engine and ends with the store. Between the two, a test loads a scene and steps frames by
// hand.
struct ServiceFixture : ::testing::Test {
  testsupport::TempFolder folder;
  std::unique_ptr<engine::PrefStore> store;
  engine::NullRenderBackend render;
  engine::NullAudioBackend audio;
  std::unique_ptr<engine::Engine> engine;

  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::ClearRecent();
    store = engine::PrefStore::Open(folder.File("prefs.db"));
    ASSERT_NE(store, nullptr);
    layout::ResetClassWideValues();
    PlayerData::store = store.get();
    Restart(QUILTRA_RESOURCES);
  }

  // Destroying the engine first lets its objects go while the store and the class-wide values
  // still exist.
  void TearDown() override {
    engine.reset();
    layout::ResetClassWideValues();
    store.reset();
  }

  // Registrations are static and outlive an engine. Left in place, they would make services of the
  // next engine meet the state of the last one.
  static void ForgetServices() {
    Singleton<ApplicationLanguage>::ResetInstance();
    Singleton<SoundManager>::ResetInstance();
    Singleton<ActionEventDispatcher>::ResetInstance();
    engine::LocalisationService::ResetInstance();
  }

  // A fresh engine over another resource folder (the scenes go with the old one).
  void Restart(const std::string& resourceRoot) {
    // The explicit reset matters: assigning the new engine directly would construct it while the
    // old one and its registrations were still alive.
    engine.reset();
    ForgetServices();
    engine = std::make_unique<engine::Engine>(resourceRoot, render, audio, 7);
  }

  // The scene is built and woken before this returns, so builders may capture a test's locals by
  // reference and tests may check the services at once.
  void Load(const std::string& name, std::function<void(engine::Scene&)> build, int index = 0) {
    engine->RegisterScene(name, index, std::move(build));
    engine->LoadSceneNow(name);
  }

  void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) engine->Step(dt);
  }

  // Game seconds in frames of 0.1 s.
  void Seconds(float s) { Frames(int(s * 10 + 0.5f), 0.1f); }

  // The services of the main scene: string tables, dispatcher, sound and the catalogue.
  static ApplicationLanguage& BuildServices(engine::Scene& s, bool withDispatcher = true) {
    engine::Object& services = s.CreateRoot("Services");
    services.CreateChild("StringTables").Add<engine::LocalisationService>();
    if (withDispatcher) services.CreateChild("Events").Add<ActionEventDispatcher>();
    SoundManager::Build(services.CreateChild("Sound"), /*persistent=*/false);
    return services.CreateChild("Language").Add<ApplicationLanguage>();
  }

  static bool Logged(const std::string& fragment) { return engine::Log::Contains(fragment); }
};
