// The level editor's controls: grid size, colour, level number, the actions, and what the grid
// is worth as a level, kept up to date while the developer paints.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "src/tools/LevelGenerator.h"

class LevelEditorPanel : public engine::ComponentOf<LevelEditorPanel> {
 public:
  engine::Handle<LevelGenerator> generator;
  engine::Handle<engine::Label> titleLabel;
  engine::Handle<engine::Label> rowsLabel;
  engine::Handle<engine::Label> colsLabel;
  engine::Handle<engine::Label> numberLabel;
  engine::Handle<engine::Label> infoLabel;
  engine::Handle<engine::Label> statusLabel;
  // Shown in pattern mode only, and in light-out mode only.
  engine::Handle<engine::Object> colourRow;
  engine::Handle<engine::Object> lightOutHint;
  // Marks the picked colour: moved over swatches[clrNo - 1].
  engine::Handle<engine::Object> colourMark;
  std::vector<engine::Handle<engine::Object>> swatches;
  // The level number that writing, reading and the picture use.
  int levelNo = 1;

  void RemapReferences(const engine::CloneMap& map) override;

  // A mode was chosen: the controls follow it, the number moves to the first new level and a blank
  // grid is laid out.
  void ModeChosen();
  void ChangeRows(int delta);
  void ChangeCols(int delta);
  void ChangeNumber(int delta);
  void SelectClr(int no);
  void NewGrid();
  void Write();
  void Read();
  void Picture();
  // The grid as a board code, shared as a link (on the desktop: the clipboard and a toast); a grid
  // the game could not play says why on the status line.
  void Share();
  // Copies the generator's state into the labels.
  void Refresh();
  // The labels are refreshed at the next frame, once new cells have started with their values.
  void MarkDirty() { dirty_ = true; }
  void Update() override;

  // What the grid is worth in a mode, as the info line shows it.
  static std::string Describe(const std::string& mode, const LevelData& level);

 private:
  void Resize(int rows, int cols);
  void Aim();
  bool dirty_ = true;
};
