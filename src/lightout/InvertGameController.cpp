// The light-out scene's views and buttons: the level list, the playing view and the solved screen.
#include "src/lightout/InvertGameController.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/Layout.h"
#include "src/board/SharedBoard.h"
#include "src/board/Timer.h"
#include "src/board/rules/LevelTexts.h"
#include "src/lightout/InvertBoard.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "src/screens/LevelSelection.h"
#include "src/screens/ScrollRectSnap.h"
#include "src/services/SceneNames.h"
#include "src/services/SoundManager.h"

using engine::Object;

namespace {

void Show(const engine::Handle<Object>& o, bool shown) {
  if (Object* object = o.get()) object->SetActive(shown);
}

void Click() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->ClickSound();
}

}  // namespace

void InvertGameController::RemapReferences(const engine::CloneMap& map) {
  map.Remap(playingCanvas);
  map.Remap(playingSceenObjs);
  map.Remap(listCanvas);
  map.Remap(gameOverCanvas);
  map.Remap(timerTxt);
  map.Remap(coinTxt);
  map.Remap(_LabelLevels);
  map.Remap(levelTxt);
  map.Remap(clockHand);
}

void InvertGameController::Awake() {
  igcInstance = this;
  if (InvertBoard* board = Board()) ConnectBoard(*board);
}

void InvertGameController::ConnectBoard(InvertBoard& board) {
  Handle<InvertGameController> self(this);
  board.timerTxt = timerTxt;
  board.hooks.showPlaying = [self] {
    if (!self) return;
    Show(self->playingCanvas, true);
    Show(self->playingSceenObjs, true);
    Show(self->listCanvas, false);
  };
  board.hooks.started = [self](int levelNo) {
    if (!self) return;
    self->SetCoins();
    self->SetLevelCaption(levelNo);
  };
  board.hooks.solved = [self] {
    if (self) Show(self->gameOverCanvas, true);
  };
  board.hooks.cannotStart = [self] {
    if (!self) return;
    Show(self->gameOverCanvas, false);
    self->OpenInvertList();
  };
}

void InvertGameController::OnDestroy() {
  if (igcInstance.get() == this) igcInstance.Reset();
}

void InvertGameController::Start() {
  if (Session::current.folderName != InvertBoard::kFolder) return;
  // A board from a code opens straight onto the board; its list is one tap back.
  if (SessionBoard(InvertBoard::kFolder)) {
    StartBoard(0);
    return;
  }
  ForgetSharedBoard();
  OpenInvertList();
}

void InvertGameController::Update() {
  const Timer* timer = Timer::timerIns.get();
  if (!Session::current.isGameStart || !timer || !timer->isTimer) return;
  if (Object* hand = clockHand.get()) {
    // The same pace as the level timer turns the colour-flip clock's hand.
    hand->transform.rotation -= 90.f * engine().time().deltaTime * Timer::kHandRate;
    hand->transform.rotation = std::remainder(hand->transform.rotation, 360.f);
  }
  // The clock and its hand change while the level runs: a frame each time they look different.
  double next = Timer::SecondsToNextChange(engine(), clockHand.get(), timer->isTimer, Timer::t);
  if (next >= 0) engine().WakeWithin(next);
}

InvertBoard* InvertGameController::Board() const {
  Object* objects = playingSceenObjs.get();
  Object* board = objects ? objects->Find("InvertBoard") : nullptr;
  return board ? board->Get<InvertBoard>() : nullptr;
}

void InvertGameController::OpenInvertList() {
  Session::current.isGameStart = false;
  ForgetSharedBoard();
  Show(playingCanvas, false);
  Show(playingSceenObjs, false);
  Show(listCanvas, true);
  Object* list = listCanvas.get();
  Object* scrollView = list ? list->Find("Scroll View") : nullptr;
  if (auto* builder = scrollView ? scrollView->Get<ScrollRectSnap>() : nullptr) {
    builder->GenrateList(Session::current.folderName);
  } else {
    engine::Log::Error(
        "light-out list: the list screen has no \"Scroll View\" with a list builder");
  }
  RefreshLanguage();
}

void InvertGameController::RefreshLanguage() {
  if (auto* label = _LabelLevels.get()) label->text = ApplicationLanguage::Text_label_levels;
}

void InvertGameController::StartBoard(int levelNo) {
  if (InvertBoard* board = Board()) {
    board->StartGame(InvertBoard::kFolder, levelNo);
  } else {
    engine::Log::Error("light-out scene: the playing objects have no \"InvertBoard\"");
  }
}

void InvertGameController::RefreshGame() {
  Click();
  Show(gameOverCanvas, false);
  StartBoard(Session::current.currentLevelNo);
}

void InvertGameController::NextPatternLevel() {
  Click();
  Show(gameOverCanvas, false);
  int next = Session::current.nextLevelNo;
  const InvertBoard* board = Board();
  // The unlock of a level past the last is still stored, but there is no board to start for it.
  if (board && !board->LevelExists(InvertBoard::kFolder, next)) {
    engine::Log::Info(
        fmt::format("light-out level {} does not exist; back to the level list", next));
    OpenInvertList();
    return;
  }
  StartBoard(next);
}

void InvertGameController::BacktoInvertList() {
  Click();
  Show(gameOverCanvas, false);
  OpenInvertList();
}

void InvertGameController::ShareBoard() {
  Click();
  if (InvertBoard* board = Board()) ShareBoardCode(engine(), board->BoardCodeOfGame());
}

void InvertGameController::BacktoMain() {
  Click();
  LeaveForMain();
}

void InvertGameController::LeaveForMain() {
  engine().LoadScene(scenes::kMain);
}

void InvertGameController::SetCoins() {
  if (auto* label = coinTxt.get()) {
    label->text = std::to_string(PlayerData::LoadPref(PlayerData::KeyCoins, 0));
  }
}

void InvertGameController::SetLevelCaption(int levelNo) {
  if (auto* label = levelTxt.get()) {
    label->text = !PlaysSharedBoard()  ? ApplicationLanguage::LevelCaption(levelNo)
                  : PlaysDailyPuzzle() ? ApplicationLanguage::Text_label_dailyPuzzle
                                       : ApplicationLanguage::Text_label_sharedBoard;
  }
}
