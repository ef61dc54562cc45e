// The real "Main" and "tavro" scenes over a scratch preference store and a content folder of the
// shipped resources with test levels of our own, for the power tests.
#pragma once

#include "tests/support/GameScene.h"

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "src/board/FlipBoard.h"
#include "src/board/Timer.h"
#include "src/powers/PowerDetails.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "src/screens/FlipGameController.h"
#include "src/services/RateManager.h"
#include "src/services/SceneNames.h"
#include "src/services/SoundManager.h"

namespace powertest {

using engine::Object;

// Test levels: 1 has 3 rows and 5 columns, 2 is a 3 x 3 picture.
inline const char* kLevels[][2] = {
    {"1", "ROWS 3\nCOLS 5\nSTARS 30/60/90\n1,2,3,4,5\n6,7,1,2,3\n4,5,6,7,1\n"},
    {"2", "ROWS 3\nCOLS 3\nSTARS 30/60/90\n1,2,3\n4,5,6\n7,1,2\n"},
};

class PowerTest : public testsupport::GameScene {
 protected:
  PowerTest() : GameScene("powers", modes::kPatternFlip) {}

  void SetUp() override {
    GameScene::SetUp();
    for (const auto& level : kLevels) WriteLevel(std::stoi(level[0]), level[1]);
    engine_->LoadSceneNow(scenes::kMain);
    Frames(1);
  }

  // Enters the colour-flip scene in a mode and starts a game there.
  void Play(const std::string& mode, int number) {
    Session::current.folderName = mode;
    engine_->LoadSceneNow("tavro");
    Frames(1);
    board = FlipBoard::flipboardInstance.get();
    ASSERT_NE(board, nullptr);
    Start(mode, number);
  }
  // Another game on the same scene; the rate prompt stays away.
  void Start(const std::string& mode, int number) {
    if (auto* rate = RateManager::Instance.get()) rate->playCount = 0;
    board->StartGame(mode, number);
    // The old tiles go at the end of the frame.
    Frames(1);
    ASSERT_FALSE(board->flipCells.empty());
  }

  FlipCell* Tile(int c, int r) const { return board->CellAt({c, r}); }
  Object* Arrow(int c, int r) const {
    for (const auto* arrows : {&board->horizontalArrow, &board->verticalArrow}) {
      auto found = arrows->find(CubeIndex{c, r}.ToString());
      if (found != arrows->end()) return found->second.get();
    }
    return nullptr;
  }
  engine::Button* ButtonAt(const std::string& path) const {
    Object* o = Find(path);
    return o ? o->Get<engine::Button>() : nullptr;
  }
  engine::Button* PowerButton(int slot) const { return board->powerBtns[size_t(slot)].get(); }
  std::string Count(int slot) const {
    return PowerButton(slot)->object().Get<PowerDetails>()->powerCount->text;
  }
  std::vector<bool> ButtonFlags() const {
    std::vector<bool> flags;
    for (const auto& b : board->powerBtns) flags.push_back(b->interactable);
    return flags;
  }
  bool PanelShown(int slot) const { return board->PowerBuyPanels[size_t(slot)]->activeSelf(); }
  PowerPurchaseDetails& Panel(int slot) const {
    return *board->PowerBuyPanels[size_t(slot)]->Get<PowerPurchaseDetails>();
  }

  // Every tile one colour step short of its target (a step away from it, never at it).
  void AllWrong() {
    for (const auto& cell : board->flipCells) {
      int target = cell->targetcolor;
      cell->currentcolor = target == 1 ? int(board->colors.size()) - 1 : target - 1;
    }
  }
  std::vector<std::string> AtTarget() const {
    std::vector<std::string> at;
    for (const auto& cell : board->flipCells) {
      if (cell->currentcolor == cell->targetcolor) at.push_back(cell->index.ToString());
    }
    return at;
  }

  // Taps as the player does: press, a frame, release, a frame.
  void TapScreen(engine::Vec2 at) {
    engine_->PointerDown(at);
    Frames(1);
    engine_->PointerUp(at);
    Frames(1);
  }
  void TapWorld(const Object& o) { TapScreen(engine_->camera().WorldToScreen(o.WorldPosition())); }

  // Slot 2, then an option of the choice panel: "PlusOption", "RowOption" or "ColumnOption".
  void Choose(const std::string& option) {
    TapObject("PowerButton2");
    TapObject("PowerOptions/Card/" + option);
  }
  // A finger pressed on the first tile, slid through the others, lifted on the last.
  void Drag(const std::vector<const FlipCell*>& path) {
    auto at = [&](const FlipCell* c) {
      return engine_->camera().WorldToScreen(c->object().WorldPosition());
    };
    engine_->PointerDown(at(path.front()));
    Frames(1);
    for (size_t i = 1; i < path.size(); ++i) {
      engine::Vec2 from = at(path[i - 1]), to = at(path[i]);
      for (int s = 1; s <= 4; ++s) {
        engine_->PointerMove(from + (to - from) * (float(s) / 4));
        Frames(1);
      }
    }
    engine_->PointerUp(at(path.back()));
    Frames(1);
  }

  FlipBoard* board = nullptr;
};

}  // namespace powertest
