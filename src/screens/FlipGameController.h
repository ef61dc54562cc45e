// The colour-flip scene's controller: its screens, the two level lists, and the buttons that start,
// replay and leave a level.
#pragma once

#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"

class FlipBoard;

class FlipGameController : public engine::ComponentOf<FlipGameController> {
 public:
  template <class T>
  using Handle = engine::Handle<T>;
  using Object = engine::Object;

  static inline Handle<FlipGameController> fgcInstance;
  Handle<Object> playingCanvas;
  // Its child "Board" carries the board.
  Handle<Object> playingSceenObjs;
  Handle<Object> normalListCanvas;
  // Its child "Scroll View" carries the level list builder.
  Handle<Object> patternListCanvas;
  Handle<Object> gameOverCanvas;
  Handle<Object> colorFlipGameOver;
  Handle<Object> patternFlipGameOver;
  Handle<Object> settingCanvas;
  int currentBoardSize = 0;
  Handle<engine::Label> timerTxt;
  Handle<engine::Label> coinTxt;
  Handle<engine::Label> _LabelLevels;
  Handle<engine::Label> _LabelGridLevels;
  // Best times of sizes 4 to 12: entry i belongs to size i + 4.
  std::array<Handle<engine::Label>, 9> BestTimerTxt;
  // Slides in and out with the triggers "OpenSetting" and "CloseSetting".
  Handle<Object> settingPanel;
  bool open = false;

  static constexpr int kSmallestGrid = 4;
  static constexpr int kLargestGrid = 12;
  static constexpr float kSettingCloseSeconds = 0.5f;

  void Awake() override;
  void Start() override;

  void InitGame();
  void OpenNormalList();
  void OpenPatternFlipList();
  void RefreshLanguage(const std::string& listName);
  void SelectGridSize(int size);
  void RefreshGame();
  void NextPatternLevel();
  // Whether a Patterns level follows the one just played (its level file is there).
  bool HasNextPatternLevel() const;
  void BacktoFlipList();
  // The home button: a click, then LeaveForMain.
  void BacktoMain();
  // The result card's share button: the board just played, as a link, on the clipboard.
  void ShareBoard();
  // The one way home, for the home button and the back key alike: the reward strip closed (its
  // coins were stored at the solve), a running power ended, an unanswered rate prompt put away,
  // the banner shown again, then "Main".
  void LeaveForMain();
  void OpenSetting();
  void CloseSetting();
  void OpenCoinStore();
  void SetCoins();

  // The board of this scene: the child "Board" of playingSceenObjs.
  FlipBoard* Board() const;
  // Points the board's screens at this controller's and has it report balance changes here; done
  // when the controller wakes.
  void ConnectBoard(FlipBoard& board);

 private:
  int closing_ = 0;
};
