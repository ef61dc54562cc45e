// The game's own scenes, built by the layout functions the game uses, over a scratch preference
// store and a content folder of the shipped resources in which one game's level folder holds the
// test's own levels. Scene fixtures derive from it and add what their tests read.
#pragma once

#include "tests/support/Frames.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"
#include "engine/log/Log.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Label.h"
#include "src/layout/ClassWide.h"
#include "src/layout/Scenes.h"
#include "src/profile/PlayerData.h"

namespace testsupport {

class GameScene : public ::testing::Test {
 protected:
  static constexpr float kFrame = testsupport::kFrame;

  // levelFolder: the folder under TextFiles whose shipped levels the test replaces ("" keeps all).
  explicit GameScene(const std::string& tag, std::string levelFolder = "")
      : folder_(tag), levelFolder_(std::move(levelFolder)) {}

  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::ClearRecent();
    MakeContent();
    store_ = engine::PrefStore::Open(folder_.File("prefs.db"));
    ASSERT_NE(store_, nullptr);
    Launch();
  }

  void TearDown() override {
    engine_.reset();
    layout::ResetClassWideValues();
    PlayerData::store = nullptr;
    store_.reset();
  }

  // A start of the game on this store: class-wide values, which outlive an engine, reset as for a
  // new run, a new engine drawing from `seed`, the scenes registered and none loaded yet.
  void Launch(uint32_t seed = 7) {
    engine_.reset();
    layout::ResetClassWideValues();
    PlayerData::store = store_.get();
    engine_ = std::make_unique<engine::Engine>(Content().string(), render, audio, seed);
    BeforeScenes(*engine_);
    layout::RegisterScenes(*engine_);
  }
  // What a fixture gives the engine before any scene starts (a set clock, an advert service).
  virtual void BeforeScenes(engine::Engine&) {}

  // Data/<name> becomes the test's own text; the other data assets stay the shipped ones.
  void UseDataFile(const std::string& name, const std::string& text) const {
    namespace fs = std::filesystem;
    const fs::path data = Content() / "Data";
    if (fs::is_symlink(data)) {
      fs::remove(data);
      fs::create_directory(data);
      for (const auto& entry : fs::directory_iterator(fs::path(QUILTRA_RESOURCES) / "Data"))
        fs::create_symlink(entry.path(), data / entry.path().filename());
    }
    fs::remove(data / name);
    std::ofstream(data / name, std::ios::binary) << text;
  }

  // The resource folder of this test.
  std::filesystem::path Content() const { return folder_.Path() / "Resources"; }
  // Writes level n of the replaced level folder.
  void WriteLevel(int n, const std::string& text) const {
    std::ofstream(Content() / "TextFiles" / levelFolder_ / (std::to_string(n) + ".txt"),
                  std::ios::binary)
        << text;
  }

  void Frames(int n, float dt = kFrame) { testsupport::Frames(*engine_, n, dt); }
  // Game time advanced in whole frames until `seconds` more have passed.
  void Seconds(float seconds) { testsupport::Seconds(*engine_, seconds); }

  engine::Object* Find(const std::string& path) const { return engine_->FindObject(path); }
  bool Active(const std::string& path) const {
    engine::Object* o = Find(path);
    return o && o->activeInHierarchy();
  }
  // A finger on a shown object's centre and off again a frame later, as a player taps.
  void TapObject(const std::string& path) {
    engine::Object* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    engine::Vec2 at = engine_->ScreenRectOf(*o).Centre();
    engine_->PointerDown(at);
    Frames(1);
    engine_->PointerUp(at);
    Frames(1);
  }
  engine::Label* LabelAt(const std::string& path) const {
    engine::Object* o = Find(path);
    return o ? o->Get<engine::Label>() : nullptr;
  }
  // The text of the scene's toast while it shows, "" when none does.
  std::string ToastShown() const {
    engine::Label* text = LabelAt("ToastCanvas/Toast/Text");
    return text && text->object().activeInHierarchy() ? text->text : std::string();
  }
  // How often the sound at that resource path ("Audio/Flip") was played.
  int Played(const std::string& name) const {
    int n = 0;
    for (const auto& p : audio.played) n += p.name == name ? 1 : 0;
    return n;
  }
  static int Logged(const std::string& text) {
    int n = 0;
    for (const auto& line : engine::Log::Recent()) n += line.text == text ? 1 : 0;
    return n;
  }

  engine::NullRenderBackend render;
  engine::NullAudioBackend audio;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::PrefStore> store_;

 private:
  // Every shipped folder linked, but TextFiles/<levelFolder_>, which starts empty.
  void MakeContent() const {
    namespace fs = std::filesystem;
    const fs::path shipped = QUILTRA_RESOURCES;
    fs::create_directories(Content() / "TextFiles");
    for (const auto& entry : fs::directory_iterator(shipped)) {
      if (entry.path().filename() != "TextFiles")
        fs::create_directory_symlink(entry.path(), Content() / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(shipped / "TextFiles")) {
      if (levelFolder_.empty() || entry.path().filename() != levelFolder_)
        fs::create_directory_symlink(entry.path(),
                                     Content() / "TextFiles" / entry.path().filename());
    }
    if (!levelFolder_.empty()) fs::create_directories(Content() / "TextFiles" / levelFolder_);
  }

  TempFolder folder_;
  std::string levelFolder_;
};

}  // namespace testsupport
