// The light-out scene's views and buttons: the level list, the playing view and the solved screen.
#include "src/lightout/InvertGameController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Toast.h"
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
  map.Remap(pressesTxt);
  map.Remap(undoButton);
  map.Remap(hintButton);
  map.Remap(hintPriceTxt);
  map.Remap(rulesCanvas);
}

// The hooks must be in place before Start runs, because Start may launch a board at once and
// StartGame calls them as it goes.
void InvertGameController::Awake() {
  igcInstance = this;
  if (InvertBoard* board = Board()) ConnectBoard(*board);
}

// The hooks hold a handle rather than a bare pointer, and each tests it first, so a board that
// calls them after this controller is gone does nothing. The clock label is only passed along
// here: StartGame hands it on to the Timer.
void InvertGameController::ConnectBoard(InvertBoard& board) {
  Handle<InvertGameController> self(this);
  board.timerTxt = timerTxt;
  board.hooks.showPlaying = [self] {
    if (!self) return;
    Show(self->playingCanvas, true);
    Show(self->playingSceenObjs, true);
    Show(self->listCanvas, false);
  };
  // Runs once the grid is built and the press count and undo list are reset, so the counter reads
  // 0 and undo is off.
  board.hooks.started = [self](int levelNo) {
    if (!self) return;
    self->SetCoins();
    self->SetLevelCaption(levelNo);
    self->RefreshPlayButtons();
  };
  board.hooks.pressed = [self] {
    if (self) self->RefreshPlayButtons();
  };
  // The lit board stays in view a moment before the card rises over it.
  board.hooks.solved = [self] {
    if (!self) return;
    // The pressed hook ran before the board was checked for a solve, while isGameOver was still
    // false. Only this second refresh turns undo and hint off on a solved board.
    self->RefreshPlayButtons();
    self->StopSolvedCard();
    self->solvedCard_ = self->object().Run(ShowSolvedCard(self, Session::current.currentLevelNo));
  };
  board.hooks.cannotStart = [self] {
    if (!self) return;
    Show(self->gameOverCanvas, false);
    self->OpenInvertList();
  };
}

// Cleared only if it still points here, so a controller that has registered itself since keeps its
// place.
void InvertGameController::OnDestroy() {
  if (igcInstance.get() == this) igcInstance.Reset();
}

void InvertGameController::Start() {
  if (Session::current.folderName != InvertBoard::kFolder) return;
  // A board from a code opens straight onto the board; its list is one tap back.
  if (SessionBoard(InvertBoard::kFolder)) {
    // The 0 selects no level: with a shared board in the session, StartGame takes its rows,
    // columns and cells from there and leaves currentLevelNo alone.
    StartBoard(0);
    return;
  }
  ForgetSharedBoard();
  OpenInvertList();
}

void InvertGameController::Update() {
  const Timer* timer = Timer::timerIns.get();
  // OpenInvertList clears isGameStart without stopping the timer, so that flag is what holds the
  // hand still while the list is open.
  if (!Session::current.isGameStart || !timer || !timer->isTimer) return;
  if (Object* hand = clockHand.get()) {
    // The same pace as the level timer turns the colour-flip clock's hand.
    hand->transform.rotation -= 90.f * engine().time().deltaTime * Timer::kHandRate;
    // Wraps the angle into -180 to 180, so -190 becomes 170: the same direction, without a number
    // that grows for as long as the level runs.
    hand->transform.rotation = std::remainder(hand->transform.rotation, 360.f);
  }
  // The clock and its hand change while the level runs: a frame each time they look different.
  double next = Timer::SecondsToNextChange(engine(), clockHand.get(), timer->isTimer, Timer::t);
  // A negative answer means there is no coming change to wake for.
  if (next >= 0) engine().WakeWithin(next);
}

InvertBoard* InvertGameController::Board() const {
  Object* objects = playingSceenObjs.get();
  Object* board = objects ? objects->Find("InvertBoard") : nullptr;
  return board ? board->Get<InvertBoard>() : nullptr;
}

engine::Sequence InvertGameController::ShowSolvedCard(Handle<InvertGameController> self,
                                                      int level) {
  co_await engine::Wait(kSolvedPause);
  // Resolved only after the wait, since the controller can be destroyed during the pause.
  InvertGameController* c = self.get();
  const InvertBoard* board = c ? c->Board() : nullptr;
  // Only over the board that was solved: a restart or the list in between takes the card away.
  if (!board || !board->isGameOver || Session::current.currentLevelNo != level) co_return;
  Show(c->gameOverCanvas, true);
}

void InvertGameController::StopSolvedCard() {
  object().Stop(solvedCard_);
  solvedCard_ = 0;
}

// Brings the counter, undo and hint in line with the board. A negative hintPrice hides the hint
// button altogether, while 0 makes hints free. The counter does not drop on an undo: three presses
// and one undo still read 3.
void InvertGameController::RefreshPlayButtons() {
  const InvertBoard* board = Board();
  if (auto* label = pressesTxt.get()) {
    label->text = std::to_string(board ? board->Presses() : 0);
  }
  if (auto* undo = undoButton.get()) undo->interactable = board && board->CanUndo();
  if (auto* hint = hintButton.get()) {
    hint->object().SetActive(hintPrice >= 0);
    bool playing = board && !board->isGameOver;
    hint->interactable = playing && PlayerData::CheckDeductCoins(hintPrice);
  }
  if (auto* price = hintPriceTxt.get()) price->text = std::to_string(std::max(0, hintPrice));
}

// No refresh is needed here, because the board's Undo calls the pressed hook. It also checks for a
// solve, so an undo can finish the level.
void InvertGameController::Undo() {
  Click();
  if (InvertBoard* board = Board()) board->Undo();
}

void InvertGameController::Restart() {
  Click();
  StartBoard(Session::current.currentLevelNo);
}

void InvertGameController::Hint() {
  Click();
  InvertBoard* board = Board();
  if (!board || board->isGameOver || hintPrice < 0) return;
  // Checked again at the tap, as the balance may have changed since the button was last refreshed.
  if (!PlayerData::CheckDeductCoins(hintPrice)) {
    engine::Toast::ShowIn(engine(), ApplicationLanguage::Text_label_notEnoughCoins);
    RefreshPlayButtons();
    return;
  }
  // Found before any coin is taken, so a board without a solution costs nothing.
  std::optional<CubeIndex> press = board->HintPress();
  if (!press) {
    engine::Log::Warning("light-out hint: no press lights this board; nothing paid");
    return;
  }
  auto payment = PlayerData::BeginTransaction();
  PlayerData::DeductCoins(hintPrice);
  if (!payment.Commit()) {
    // The deduction was made before the commit failed, so the balances are read back from what is
    // stored.
    PlayerData::ReloadBalances();
    engine::Log::Warning("light-out hint: the payment was not stored; no hint shown");
    return;
  }
  engine::Log::Info(
      fmt::format("light-out hint: press {} for {} coins", press->ToString(), hintPrice));
  board->ShowHint(*press);
  // Coins first, then the buttons: with 30 coins and a price of 20, the 10 left no longer pay for
  // another hint and the button goes off.
  SetCoins();
  RefreshPlayButtons();
}

void InvertGameController::OpenInvertList() {
  // Opening the list does not reset the board's isGameOver, so a pending card could pass its own
  // check and rise over the list unless it is stopped here.
  StopSolvedCard();
  Session::current.isGameStart = false;
  // A board left in the session would play in place of whichever numbered level is picked next.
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
  // The first time light out opens, its page comes first.
  if (PlayerData::LoadPref(keys::kLightOutRulesSeen, 0) == 0 && rulesCanvas) {
    Show(rulesCanvas, true);
    // Stored as soon as the page is shown, not when it is closed, and only if the scene has the
    // page.
    PlayerData::SavePref(keys::kLightOutRulesSeen, 1);
  }
}

void InvertGameController::OpenRules() {
  Click();
  Show(rulesCanvas, true);
}

void InvertGameController::CloseRules() {
  Click();
  Show(rulesCanvas, false);
}

void InvertGameController::RefreshLanguage() {
  if (auto* label = _LabelLevels.get()) label->text = ApplicationLanguage::Text_label_levels;
}

void InvertGameController::StartBoard(int levelNo) {
  StopSolvedCard();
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
  // The board's GameOver set this to the solved level plus one: after level 7 it is 8.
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
  // The code is made from the level's pattern, not from the tiles as switched so far, so it gives
  // the board as it starts.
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
    label->text = std::to_string(PlayerData::StoredCoins());
  }
}

// For a shared board levelNo is ignored, so the 0 passed by Start does not reach the caption.
void InvertGameController::SetLevelCaption(int levelNo) {
  if (auto* label = levelTxt.get()) {
    label->text = PlaysSharedBoard() ? SharedCaption() : ApplicationLanguage::LevelCaption(levelNo);
  }
}
