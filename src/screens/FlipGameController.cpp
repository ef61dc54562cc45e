// The colour-flip scene's screens and buttons: the level lists, starting, replaying and leaving a
// level, the settings panel and the coin label.
#include "src/screens/FlipGameController.h"

#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "src/ads/AdManager.h"
#include "src/ads/StoreManager.h"
#include "src/board/BestTime.h"
#include "src/board/FlipBoard.h"
#include "src/board/SharedBoard.h"
#include "src/board/Timer.h"
#include "src/board/rules/LevelTexts.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "src/screens/ScrollRectSnap.h"
#include "src/services/RateManager.h"
#include "src/services/SceneNames.h"
#include "src/services/SoundManager.h"

using engine::Handle;
using engine::Object;

namespace {

// Drives the colour-flip scene by switching its lists, board and result card on and off. Start
// either hands a shared board to FlipBoard or opens the list for the session's folder name, and
// the buttons then call StartGame with a mode and a number. Awake connects the board first, so
// that it has its screens before Start can begin a game. Going on to the next level, the list or
// the menu claims the board's coin on the way. Objects are looked up through handles at each use,
// and a missing one makes that step do nothing.
void Show(const Handle<Object>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}

void SetText(const Handle<engine::Label>& label, const std::string& text) {
  if (auto* l = label.get()) l->text = text;
}

void ClickSound() {
  if (auto* s = Singleton<SoundManager>::Instance.get()) s->ClickSound();
}

void Trigger(const Handle<Object>& object, const std::string& trigger) {
  if (auto* animator = object ? object->GetInChildren<engine::Animator>() : nullptr) {
    animator->SetTrigger(trigger);
  }
}

const std::string& FolderName() {
  return Session::current.folderName;
}

// The handle is taken by value, so the coroutine keeps its own copy, and it is tested after the
// wait because the scene may have gone by then.
engine::Sequence CloseAfter(Handle<FlipGameController> controller, float seconds) {
  co_await engine::Wait{seconds};
  if (controller) controller->CloseSetting();
}

}  // namespace

void FlipGameController::Awake() {
  // A live first controller keeps the slot; only an empty handle is filled.
  if (!fgcInstance) fgcInstance = this;
  if (FlipBoard* board = Board()) ConnectBoard(*board);
}

void FlipGameController::ConnectBoard(FlipBoard& board) {
  // Filled by position: the order has to follow the fields of the board's screens, and two handles
  // of the same type could swap without a compile error.
  board.screens = {playingCanvas,     playingSceenObjs,    normalListCanvas,
                   patternListCanvas, settingCanvas,       gameOverCanvas,
                   colorFlipGameOver, patternFlipGameOver, timerTxt};
  // The callback holds a handle, not a bare this, so a balance change reported after the
  // controller is gone does nothing.
  Handle<FlipGameController> self(this);
  board.onCoinsChanged = [self] {
    if (self) self->SetCoins();
  };
}

void FlipGameController::Start() {
  InitGame();
  const std::string& folder = FolderName();
  // A board from a code opens straight onto the board; its list is one tap back.
  if (PlaysSharedBoard()) {
    if (const auto shared = SessionBoard(folder)) {
      // A shared board is started by its row count, which is also kept for RefreshGame: a
      // colour-flip replay of a board with 6 rows passes 6 again.
      currentBoardSize = shared->rows;
      if (FlipBoard* board = Board()) board->StartGame(folder, currentBoardSize);
      return;
    }
    // A code that yields no board for this mode is dropped, and the mode's list opens instead.
    ForgetSharedBoard();
  }
  if (folder == modes::kColorFlip) OpenNormalList();
  if (folder == modes::kPatternFlip) OpenPatternFlipList();
}

FlipBoard* FlipGameController::Board() const {
  Object* holder = playingSceenObjs.get();
  Object* board = holder ? holder->Find("Board") : nullptr;
  return board ? board->Get<FlipBoard>() : nullptr;
}

void FlipGameController::InitGame() {
  Show(playingCanvas, false);
  Show(playingSceenObjs, false);
  Show(patternListCanvas, false);
  Show(gameOverCanvas, false);
  Show(colorFlipGameOver, false);
  Show(patternFlipGameOver, false);
  Show(settingCanvas, false);
}

void FlipGameController::OpenNormalList() {
  Session::current.isGameStart = false;
  ForgetSharedBoard();
  Show(playingCanvas, false);
  Show(playingSceenObjs, false);
  Show(normalListCanvas, true);
  Show(settingCanvas, false);
  RefreshLanguage(modes::kColorFlip);
  for (int size = kSmallestGrid; size <= kLargestGrid; ++size) {
    std::string key = keys::ColorFlipBestTime(size);
    // Size 4 fills index 0 and size 12 index 8, the last of the nine, so the size bounds and the
    // array have to change together.
    SetText(BestTimerTxt[size_t(size - kSmallestGrid)],
            leveltexts::BestTimeText(StoredBestTime(key)));
  }
}

void FlipGameController::OpenPatternFlipList() {
  Session::current.isGameStart = false;
  ForgetSharedBoard();
  Show(playingCanvas, false);
  Show(playingSceenObjs, false);
  Show(patternListCanvas, true);
  Show(settingCanvas, false);
  Object* view = patternListCanvas ? patternListCanvas->Find("Scroll View") : nullptr;
  if (auto* list = view ? view->Get<ScrollRectSnap>() : nullptr) {
    // Installed on the first opening only; later openings keep it. The board is looked up at each
    // tap.
    if (!list->startLevel) {
      Handle<FlipGameController> self(this);
      list->startLevel = [self](int level) {
        if (FlipBoard* board = self ? self->Board() : nullptr)
          board->StartGame(modes::kPatternFlip, level);
      };
    }
    list->GenrateList(FolderName());
  }
  RefreshLanguage(modes::kPatternFlip);
}

void FlipGameController::RefreshLanguage(const std::string& listName) {
  if (listName == modes::kColorFlip)
    SetText(_LabelGridLevels, ApplicationLanguage::Text_label_levels);
  if (listName == modes::kPatternFlip)
    SetText(_LabelLevels, ApplicationLanguage::Text_label_levels);
}

void FlipGameController::SelectGridSize(int size) {
  ClickSound();
  AdManager::HideBannerAd();
  Show(normalListCanvas, false);
  if (FlipBoard* board = Board()) board->StartGame(modes::kColorFlip, size);
  currentBoardSize = size;
}

void FlipGameController::RefreshGame() {
  ClickSound();
  Show(gameOverCanvas, false);
  FlipBoard* board = Board();
  if (!board) return;
  const std::string& folder = FolderName();
  if (folder == modes::kColorFlip) board->StartGame(modes::kColorFlip, currentBoardSize);
  if (folder == modes::kPatternFlip)
    board->StartGame(modes::kPatternFlip, Session::current.currentLevelNo);
}

bool FlipGameController::HasNextPatternLevel() const {
  if (PlaysSharedBoard()) return false;
  // With nextLevelNo 12 this asks for "TextFiles/PatternFlip/12" with either extension or none; an
  // empty result means the last level has been played.
  std::string path =
      "TextFiles/" + modes::kPatternFlip + "/" + std::to_string(Session::current.nextLevelNo);
  return !engine().resources().FindFile(path, {".txt", ".json", ""}).empty();
}

void FlipGameController::NextPatternLevel() {
  // BacktoFlipList plays the click and claims the coin itself, so this branch returns before doing
  // either.
  if (!HasNextPatternLevel()) {
    // After the last level the list is the way on.
    BacktoFlipList();
    return;
  }
  ClickSound();
  Show(gameOverCanvas, false);
  FlipBoard* board = Board();
  if (!board) return;
  board->ClaimCoin();
  board->StartGame(modes::kPatternFlip, Session::current.nextLevelNo);
}

void FlipGameController::BacktoFlipList() {
  ClickSound();
  AdManager::ShowBannerAd();
  // Forcing the flag to true makes OpenSetting take its closing branch. Over a solved board
  // OpenSetting returns early and the flag stays true, which the next test detects.
  open = true;
  OpenSetting();
  if (open) {
    // The panel does not toggle over a solved board; close it here so flag and panel agree.
    object().Stop(closing_);
    Show(settingPanel, false);
    open = false;
  }
  if (FlipBoard* board = Board()) board->ClaimCoin();
  Show(gameOverCanvas, false);
  const std::string& folder = FolderName();
  if (folder == modes::kColorFlip) OpenNormalList();
  if (folder == modes::kPatternFlip) OpenPatternFlipList();
}

void FlipGameController::ShareBoard() {
  ClickSound();
  if (FlipBoard* board = Board()) ShareBoardCode(engine(), board->BoardCodeOfGame());
}

void FlipGameController::BacktoMain() {
  ClickSound();
  LeaveForMain();
}

void FlipGameController::LeaveForMain() {
  if (FlipBoard* board = Board()) board->ClaimCoin();
  // The prompt belongs to the level being left; the counter goes on, so it asks again five
  // starts later.
  if (RateManager* rate = RateManager::Instance.get()) rate->PutAway();
  AdManager::ShowBannerAd();
  // The power is static and would outlast this scene, so without a timer to end it, it is reset
  // here.
  if (Timer* timer = Timer::timerIns.get()) {
    timer->StopCountDownTimer();
  } else {
    FlipBoard::tavroPower = TavroPower::Default;
  }
  engine().LoadScene(scenes::kMain);
}

void FlipGameController::OpenSetting() {
  FlipBoard* board = Board();
  if (board && board->isGameOver) return;
  ClickSound();
  bool wasOpen = open;
  open = !open;
  if (wasOpen) {
    Trigger(settingPanel, "CloseSetting");
    object().Stop(closing_);
    // The panel stays active for half a second so that its closing animation can be seen; the flag
    // is already false by then, and CloseSetting only hides the object.
    closing_ = object().Run(CloseAfter(Handle<FlipGameController>(this), kSettingCloseSeconds));
  } else {
    // A close still under way would hide the panel that opens now.
    object().Stop(closing_);
    Show(settingPanel, true);
    Trigger(settingPanel, "OpenSetting");
  }
}

void FlipGameController::CloseSetting() {
  Show(settingPanel, false);
}

void FlipGameController::OpenCoinStore() {
  ClickSound();
  StoreManager* store = StoreManager::instance.get();
  // Left before the timer is stopped: with no store to close, the clock would not be started
  // again.
  if (!store) return;
  // Closing the store starts the clock again from the time it shows now.
  if (Timer* timer = Timer::timerIns.get()) timer->StopTimer();
  Show(store->storeCanvas, true);
  store->Init();
}

void FlipGameController::SetCoins() {
  SetText(coinTxt, std::to_string(PlayerData::StoredCoins()));
}
