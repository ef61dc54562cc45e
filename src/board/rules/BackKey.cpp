// The back key's one rule.
#include "src/board/rules/BackKey.h"

namespace backkey {

// Tests what shows in a fixed order and returns at the first match, so the order of the lines is
// the priority: advert, scene Other, store, waiting card, panel. The switch is reached only when
// none of those has returned.
Action Decide(const Showing& now) {
  if (now.advert) return Action::Nothing;
  if (now.scene == Scene::Other) return now.panel ? Action::ClosePanel : Action::Nothing;
  if (now.store) {
    if (now.claimScreen) return Action::ClaimFreeCoins;
    return now.freeCoinOffer ? Action::CloseStore : Action::OfferFreeCoins;
  }
  if (now.scene == Scene::Main && now.mustAnswer) return Action::Nothing;
  if (now.panel) return Action::ClosePanel;
  switch (now.scene) {
    case Scene::Play:
      return now.resultCard ? Action::BackToList : Action::GoHome;
    case Scene::Main:
      return now.exitDialog ? Action::CloseExitDialog : Action::OpenExitDialog;
    case Scene::Other:
      break;
  }
  return Action::Nothing;
}

}  // namespace backkey
