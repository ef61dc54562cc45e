// The real scenes over a scratch preference store, with the hand-driven advert service installed
// before the first scene starts, for the store and advert-button tests.
#pragma once

#include "tests/support/GameScene.h"

#include <string>

#include "engine/services/Adverts.h"
#include "src/ads/AdManager.h"
#include "src/ads/StoreManager.h"
#include "src/board/FlipBoard.h"
#include "src/board/Timer.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "src/screens/GameController.h"
#include "src/services/RateManager.h"
#include "src/services/SceneNames.h"

namespace adstest {

using engine::AdKind;
using engine::Object;

class AdsScene : public testsupport::GameScene {
 protected:
  AdsScene() : GameScene("ads") {}

  void SetUp() override {
    GameScene::SetUp();
    engine_->SetAdverts(&fake);
    engine_->LoadSceneNow(scenes::kMain);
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

  engine::FakeAdverts fake;
  FlipBoard* board = nullptr;
};

}  // namespace adstest
