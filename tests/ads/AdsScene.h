// The real scenes over a scratch preference store, with the hand-driven advert service installed
// before the first scene starts, for the store and advert-button tests.
#pragma once

#include "tests/support/Frames.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "src/ads/AdManager.h"
#include "src/ads/StoreManager.h"
#include "src/board/FlipBoard.h"
#include "src/board/Timer.h"
#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"
#include "engine/log/Log.h"
#include "engine/services/Adverts.h"
#include "engine/storage/PrefStore.h"
#include "src/layout/ClassWide.h"
#include "src/layout/Scenes.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "src/screens/GameController.h"
#include "src/services/RateManager.h"

namespace adstest {

using engine::AdKind;
using engine::Object;

class AdsScene : public ::testing::Test {
 protected:
  static constexpr float kFrame = testsupport::kFrame;

  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::ClearRecent();
    store_ = engine::PrefStore::Open(folder_.File("prefs.db"));
    ASSERT_NE(store_, nullptr);
    layout::ResetClassWideValues();
    PlayerData::store = store_.get();
    engine_ = std::make_unique<engine::Engine>(QUILTRA_RESOURCES, render, audio, 7);
    engine_->SetAdverts(&fake);
    layout::RegisterScenes(*engine_);
    engine_->LoadSceneNow("Main");
    Frames(1);
  }

  void TearDown() override {
    engine_.reset();
    layout::ResetClassWideValues();
    PlayerData::store = nullptr;
    store_.reset();
  }

  void Frames(int n) { testsupport::Frames(*engine_, n); }
  void Seconds(float s) { testsupport::Seconds(*engine_, s); }
  Object* Find(const std::string& path) const { return engine_->FindObject(path); }
  bool Active(const std::string& path) const {
    Object* o = Find(path);
    return o && o->activeInHierarchy();
  }
  void TapObject(const std::string& path) {
    Object* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    engine::Vec2 at = engine_->ScreenRectOf(*o).Centre();
    engine_->PointerDown(at);
    Frames(1);
    engine_->PointerUp(at);
    Frames(1);
  }
  int Coins() const { return PlayerData::LoadPref(PlayerData::KeyCoins, -1); }
  std::string Text(const std::string& path) const {
    Object* o = Find(path);
    engine::Label* l = o ? o->Get<engine::Label>() : nullptr;
    return l ? l->text : "<none>";
  }

  // The store as the main menu's coin button opens it.
  void OpenStore() {
    StoreManager* store = StoreManager::instance.get();
    ASSERT_NE(store, nullptr);
    store->storeCanvas->SetActive(true);
    store->Init();
    Frames(1);
  }
  // A rewarded video ready to show.
  void VideoReady() {
    fake.FinishLoad(AdKind::Rewarded);
    Frames(1);
  }
  // Enters the colour-flip scene and starts a Normal board.
  void PlayNormal(int size) {
    Session::current.folderName = "ColorFlip";
    engine_->LoadSceneNow("tavro");
    Frames(1);
    board = FlipBoard::flipboardInstance.get();
    ASSERT_NE(board, nullptr);
    if (auto* rate = RateManager::Instance.get()) rate->playCount = 0;
    board->StartGame("ColorFlip", size);
    Frames(1);
  }

  testsupport::TempFolder folder_{"ads"};
  std::unique_ptr<engine::PrefStore> store_;
  engine::NullRenderBackend render;
  engine::NullAudioBackend audio;
  engine::FakeAdverts fake;
  std::unique_ptr<engine::Engine> engine_;
  FlipBoard* board = nullptr;
};

}  // namespace adstest
