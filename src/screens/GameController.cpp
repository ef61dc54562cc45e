// The main menu's controller: registration, and the values it leaves behind when "Main" goes.
#include "GameController.h"

void GameController::Awake() {
  gcInstance = this;
}

void GameController::OnDestroy() {
  if (gcInstance != this) return;
  // Only the plain values travel: the copy belongs to no object and no scene.
  auto kept = std::make_unique<GameController>();
  kept->folderName = folderName;
  kept->currentLevelNo = currentLevelNo;
  kept->nextLevelNo = nextLevelNo;
  kept->coinTxt = coinTxt;
  LeftBehind() = std::move(kept);
  gcInstance = LeftBehind().get();
}

std::unique_ptr<GameController>& GameController::LeftBehind() {
  static std::unique_ptr<GameController> kept;
  return kept;
}
