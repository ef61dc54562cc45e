// Mode choice of the level editor.
#include "src/tools/LevelEditorController.h"

#include "engine/log/Log.h"
#include "src/services/Singleton.h"
#include "src/services/SoundManager.h"
#include "src/tools/rules/EditorRules.h"

namespace {

// Switches between the mode screen and the board with its controls, and keeps the chosen mode in a
// static string that the cells and the panel read.
void Click() {
  if (auto* s = Singleton<SoundManager>::Instance.get()) s->ClickSound();
}

}  // namespace

void LevelEditorController::ColorFlipPatterns() {
  Choose(std::string(tools::kPatternFolder));
}

void LevelEditorController::InvertPatterns() {
  Choose(std::string(tools::kInvertFolder));
}

void LevelEditorController::Choose(const std::string& mode) {
  Click();
  // Set before the board is shown and onModeChosen is called, since both lead to code that reads
  // the mode.
  levelname = mode;
  engine::Log::Info("level editor: editing " + mode + " levels");
  if (engine::Object* c = canvas.get()) c->SetActive(false);
  if (engine::Object* b = board.get()) b->SetActive(true);
  if (engine::Object* c = controls.get()) c->SetActive(true);
  if (onModeChosen) onModeChosen();
}

void LevelEditorController::ChooseMode() {
  Click();
  // levelname keeps its value here; it changes at the next choice.
  if (engine::Object* c = controls.get()) c->SetActive(false);
  if (engine::Object* b = board.get()) b->SetActive(false);
  if (engine::Object* c = canvas.get()) c->SetActive(true);
}
