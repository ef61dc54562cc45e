// Zooming the target picture.
#include "src/board/TargetPattern.h"

#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "src/board/SharedBoard.h"
#include "src/profile/PlayerData.h"

// Shows the target panel and refills its picture on every zoom, from the level's sprite or from
// mosaic tiles; closing only hides the panel.
void TargetPattern::ZoomTargetPattern() {
  engine::Object* panel = TargetPatternPanel.get();
  if (!panel) return;
  panel->SetActive(true);
  if (engine::Object* hint = zoomHint.get()) hint->SetActive(false);
  if (PlayerData::LoadPref(keys::kTargetZoomed, 0) == 0)
    PlayerData::SavePref(keys::kTargetZoomed, 1);
  if (auto* card = panel->child(0); card && card->Get<engine::Animator>()) {
    card->Get<engine::Animator>()->SetTrigger("Open");
  }
  if (targetImg) {
    // The picture is emptied when tiles take its place. For a numbered level the empty table makes
    // ShowMosaic clear tiles left by an earlier shared board.
    targetImg->picture =
        mosaic.empty()
            ? engine().resources().LoadPicture("Sprites/PatternFlip/" + std::to_string(levelNo))
            : engine::PictureRef{};
    ShowMosaic(targetImg->object(), mosaic, pictures);
  }
}

void TargetPattern::CloseTargetImg() {
  if (TargetPatternPanel) TargetPatternPanel->SetActive(false);
}
