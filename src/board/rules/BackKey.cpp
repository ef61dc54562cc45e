// The back key's one rule.
#include "src/board/rules/BackKey.h"

namespace backkey {

// The first matching check decides: an advert or Scene::Other gives Nothing even with the store
// open, the store comes before the scene, and mustAnswer comes before the exit dialog.
Action Decide(const Showing& now) {
  if (now.advert || now.scene == Scene::Other) return Action::Nothing;
  if (now.store) return Action::OfferFreeCoins;
  switch (now.scene) {
    case Scene::Play:
      return Action::GoHome;
    case Scene::Main:
      if (now.mustAnswer) return Action::Nothing;
      return now.exitDialog ? Action::CloseExitDialog : Action::OpenExitDialog;
    case Scene::Other:
      break;
  }
  return Action::Nothing;
}

}  // namespace backkey
