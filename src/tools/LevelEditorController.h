// The editing scene's mode choice: a pattern level or a light-out level.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"

class LevelEditorController : public engine::ComponentOf<LevelEditorController> {
 public:
  // The mode choice screen.
  engine::Handle<engine::Object> canvas;
  // The editing board (carries the LevelGenerator).
  engine::Handle<engine::Object> board;
  // The editing controls shown with the board.
  engine::Handle<engine::Object> controls;
  // The kind of level being edited, "PatternFlip" or "Invert"; empty until chosen.
  static inline std::string levelname;
  // Told after a mode is chosen (the controls show it).
  std::function<void()> onModeChosen;

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(canvas);
    map.Remap(board);
    map.Remap(controls);
  }

  void ColorFlipPatterns();
  void InvertPatterns();
  // Back to the mode screen; the grid stays as it is.
  void ChooseMode();

 private:
  void Choose(const std::string& mode);
};
