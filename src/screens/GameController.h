// The main menu's controller, and the values it carries for the play scenes: the chosen mode, the
// level numbers and whether a board is running.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"

class GameController : public engine::ComponentOf<GameController> {
 public:
  // The live controller of "Main". Once that scene is gone it is a copy of the values the
  // controller held, so the play scenes keep reading and writing them; null only before any
  // controller was created.
  static inline GameController* gcInstance = nullptr;
  // (The main menu's panels come here: mainCanvas, mainPanel, colorFlipPanel.)
  // "ColorFlip", "PatternFlip" or "Invert".
  std::string folderName;
  int currentLevelNo = 0;
  int nextLevelNo = 0;
  // True while a board is running: set by the boards, cleared when a level list opens.
  static inline bool isGameStart = false;
  engine::Handle<engine::Label> coinTxt;

  void Awake() override;
  void OnDestroy() override;

 private:
  static std::unique_ptr<GameController>& LeftBehind();
};
