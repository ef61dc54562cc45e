// The real "LevelEditor" scene over scratch content (the cell pictures and empty level folders),
// with helpers to tap cells, press buttons and read files.
#pragma once

#include "tests/support/Frames.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"
#include "engine/log/Log.h"
#include "engine/services/Adverts.h"
#include "engine/services/StringTables.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/layout/ClassWide.h"
#include "src/layout/Scenes.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/PlayerData.h"
#include "src/services/ActionEventDispatcher.h"
#include "src/services/SceneNames.h"
#include "src/services/SoundManager.h"
#include "src/tools/LevelEditorCell.h"
#include "src/tools/LevelEditorController.h"
#include "src/tools/LevelEditorPanel.h"
#include "src/tools/LevelGenerator.h"
#include "src/tools/ScreenshotCapture.h"

namespace editortest {

namespace fs = std::filesystem;
using engine::Object;

class EditorScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::ClearRecent();
    root_ = folder_.Path() / "Resources";
    fs::create_directories(root_ / "Sprites");
    for (int v = 0; v <= 7; ++v) {
      std::string name = std::to_string(v) + ".png";
      fs::copy_file(fs::path(QUILTRA_RESOURCES) / "Sprites" / name, root_ / "Sprites" / name);
    }
    fs::create_directories(root_ / "TextFiles" / "PatternFlip");
    fs::create_directories(root_ / "TextFiles" / "Invert");
    PlayerData::store = nullptr;
    layout::ResetClassWideValues();
    engine_ = std::make_unique<engine::Engine>(root_.string(), render_, audio_, 7);
    engine_->SetAdverts(&adverts_);
    engine_->RegisterScene(scenes::kLevelEditor, scenes::kLevelEditorIndex,
                           layout::BuildLevelEditor);
    Reload();
  }

  void TearDown() override {
    engine_.reset();
    layout::ResetClassWideValues();
  }

  // The scene as it opens, on its mode screen, with no mode chosen.
  void Reload() {
    LevelEditorController::levelname.clear();
    engine_->LoadSceneNow(scenes::kLevelEditor);
    Frames(1);
    generator_ = engine_->FindComponent<LevelGenerator>();
    capture_ = engine_->FindComponent<ScreenshotCapture>();
    ASSERT_NE(generator_, nullptr);
    ASSERT_NE(capture_, nullptr);
  }

  void Frames(int n) { testsupport::Frames(*engine_, n); }

  Object& Find(const std::string& name) {
    Object* o = engine_->FindObject(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }

  // Presses a button as the layout wired it, then lets a frame pass.
  void Press(const std::string& name) {
    engine::Button* button = Find(name).Get<engine::Button>();
    ASSERT_NE(button, nullptr) << name;
    button->Click();
    Frames(1);
  }

  // Chooses a mode on the mode screen and lets the blank grid start.
  void Choose(const std::string& mode) {
    Press(mode == "Invert" ? "InvertButton" : "PatternButton");
    Frames(1);
  }

  // A finger on the cell's centre, as a developer taps it.
  void TapCell(int k) {
    Object& cell = Cell(k);
    engine::Vec2 at = engine_->camera().WorldToScreen(cell.WorldPosition());
    engine_->PointerDown(at);
    Frames(1);
    engine_->PointerUp(at);
    Frames(1);
  }

  Object& Cell(int k) {
    Object* o = generator_->object().Find("Cell " + std::to_string(k));
    EXPECT_NE(o, nullptr) << "Cell " << k;
    if (!o) throw std::runtime_error("no cell " + std::to_string(k));
    return *o;
  }
  LevelEditorCell& EditorCell(int k) { return *Cell(k).Get<LevelEditorCell>(); }
  std::string PictureOf(int k) {
    const engine::Image* image = Cell(k).Get<engine::Image>();
    return image && image->picture ? image->picture->name : "";
  }
  std::string Text(const std::string& name) { return Find(name).Get<engine::Label>()->text; }

  std::string LevelFile(const std::string& folder, int no) const {
    return (root_ / "TextFiles" / folder / (std::to_string(no) + ".txt")).string();
  }
  void WriteLevel(const std::string& folder, int no, const std::string& text) {
    testsupport::WriteBytes(LevelFile(folder, no), text);
  }
  // Every file under the scratch folder, to see that nothing was written.
  std::set<std::string> AllFiles() const {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder_.Path())) {
      files.insert(entry.path().string());
    }
    return files;
  }

  testsupport::TempFolder folder_{"editor"};
  fs::path root_;
  engine::NullRenderBackend render_;
  engine::NullAudioBackend audio_;
  // The game's advert service, which the editor must leave alone.
  engine::FakeAdverts adverts_;
  std::unique_ptr<engine::Engine> engine_;
  LevelGenerator* generator_ = nullptr;
  ScreenshotCapture* capture_ = nullptr;
};

}  // namespace editortest
