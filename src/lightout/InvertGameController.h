// The light-out scene's controller: its screens (level list, playing view, solved screen) and the
// buttons that start, replay and leave a level.
#pragma once

#include <string>

#include "engine/core/Object.h"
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

  // The board, the child "InvertBoard" of playingSceenObjs; null when the layout has none.
  InvertBoard* Board() const;
  // Fills in what the board asks of the scene (its screens, coins, caption and clock label); done
  // when the controller wakes.
  void ConnectBoard(InvertBoard& board);

 private:
  void StartBoard(int levelNo);
};
