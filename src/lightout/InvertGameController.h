// The light-out scene's controller: its screens (level list, playing view, solved screen) and the
// buttons that start, replay and leave a level.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

class InvertBoard;

class InvertGameController : public engine::ComponentOf<InvertGameController> {
 public:
  template <class T>
  using Handle = engine::Handle<T>;
  using Object = engine::Object;

  static inline Handle<InvertGameController> igcInstance;
  Handle<Object> playingCanvas;
  // Its child "InvertBoard" carries the board.
  Handle<Object> playingSceenObjs;
  // Its child "Scroll View" carries the level list builder.
  Handle<Object> listCanvas;
  Handle<Object> gameOverCanvas;
  // Where the level timer writes the running time in this scene.
  Handle<engine::Label> timerTxt;
  Handle<engine::Label> coinTxt;
  Handle<engine::Label> _LabelLevels;
  // The playing view's caption ("Level 5"), set at every level start.
  Handle<engine::Label> levelTxt;
  // The hand of the clock beside the timer; it turns while the clock runs.
  Handle<Object> clockHand;
  // The press counter beside the clock, and the playing view's undo and hint buttons.
  Handle<engine::Label> pressesTxt;
  Handle<engine::Button> undoButton;
  Handle<engine::Button> hintButton;
  Handle<engine::Label> hintPriceTxt;
  // Light out's how-to-play page, shown over the list the first time the scene opens.
  Handle<Object> rulesCanvas;
  // Coins for one hint, from the power catalogue; below 0 no hint is offered.
  int hintPrice = -1;
  // How long the solved board stays in view before its card rises.
  static constexpr float kSolvedPause = 1.0f;

  void RemapReferences(const engine::CloneMap& map) override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OpenInvertList();
  void RefreshLanguage();
  // Bound to the replay button: the same level again, on a fresh board with a fresh clock.
  void RefreshGame();
  // Bound to the next-level button. After the last level there is no next one: back to the list.
  void NextPatternLevel();
  void BacktoInvertList();
  // The home button: a click, then LeaveForMain, the way the back key takes too.
  void BacktoMain();
  // The result card's share button: the board just played, as a link, on the clipboard.
  void ShareBoard();
  void LeaveForMain();
  void SetCoins();
  void SetLevelCaption(int levelNo);
  // The playing view's buttons: the last press taken back; the level from its start again, with a
  // fresh clock; a hint, paid in coins, that pulses a press of a fewest-press solution.
  void Undo();
  void Restart();
  void Hint();
  // The how-to-play page over the list: from its button, and by itself the first time.
  void OpenRules();
  void CloseRules();
  // The counter's text and whether undo and hint can act now.
  void RefreshPlayButtons();

  // The board, the child "InvertBoard" of playingSceenObjs; null when the layout has none.
  InvertBoard* Board() const;
  // Fills in what the board asks of the scene (its screens, coins, caption and clock label); done
  // when the controller wakes.
  void ConnectBoard(InvertBoard& board);

 private:
  void StartBoard(int levelNo);
  void StopSolvedCard();
  static engine::Sequence ShowSolvedCard(Handle<InvertGameController> self, int level);
  int solvedCard_ = 0;
};
