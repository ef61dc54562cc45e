// An editor cell: its starting value, its tap and its picture.
#include "src/tools/LevelEditorCell.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "src/services/Singleton.h"
#include "src/services/SoundManager.h"
#include "src/tools/LevelEditorController.h"
#include "src/tools/LevelGenerator.h"
#include "src/tools/rules/EditorRules.h"

// Holds one grid value and keeps the cell's picture in step with it. Start settles the first
// value, a tap replaces it, and both then show the picture. The rules depend on the static
// levelname, so a mode must be chosen before the cells start.
void LevelEditorCell::Start() {
  no = tools::StartingCellValue(LevelEditorController::levelname, no, isRead);
  ShowPicture();
}

void LevelEditorCell::OnPointerDown() {
  engine::Object* boardObject = engine().FindObject("Board");
  LevelGenerator* generator = boardObject ? boardObject->Get<LevelGenerator>() : nullptr;
  int clrNo = generator ? generator->clrNo : 0;
  int painted = tools::TappedCellValue(LevelEditorController::levelname, no, clrNo);
  if (auto* s = Singleton<SoundManager>::Instance.get()) s->FlipSound();
  no = painted;
  ShowPicture();
  // Comes after the new value is stored, because whoever is told may read the cells again. Without
  // a generator the tap still paints, with colour number 0 passed to the rule.
  if (generator) generator->CellPainted();
}

void LevelEditorCell::ShowPicture() {
  if (auto* image = object().Get<engine::Image>()) {
    image->picture = engine().resources().LoadPicture(tools::CellPicture(no));
  }
}

void LevelEditorCell::Dump(std::ostream& out) const {
  out << " no=" << no << (isRead ? " read" : "");
}
