// The back key's rule over what may show when it goes down, in each kind of scene.
#include <gtest/gtest.h>

#include "src/board/rules/BackKey.h"

namespace {

using backkey::Action;
using backkey::Scene;
using backkey::Showing;

// One row of either table below: the state handed to Decide and the answer wanted for it. Showing
// is filled by position with a scene and then plain bools, so a field added or moved in the middle
// would still compile while quietly changing what each row means. New flags belong at the end,
// where shorter rows simply leave them at their default.
struct Case {
  const char* what;
  Showing now;
  Action action;
};

}  // namespace

// These rows fix which flag wins when two are up. An advert beats the store in a level, so {Play,
// true, true} gives Nothing rather than OfferFreeCoins, and the store beats the daily gift on the
// menu. Scene::Other ignores the store flag altogether, while the same flag in Play or Main
// changes the answer.
TEST(BackKeyRule, EachSceneAndEachCardOverItGetsItsOwnAnswer) {
  // Each Showing reads: scene, full-screen advert, store, a card to answer, exit dialog.
  const Case cases[] = {
      {"a level", {Scene::Play, false, false, false, false}, Action::GoHome},
      {"a level under the store", {Scene::Play, false, true, false, false}, Action::OfferFreeCoins},
      {"a level under an advert", {Scene::Play, true, false, false, false}, Action::Nothing},
      {"the store under an advert", {Scene::Play, true, true, false, false}, Action::Nothing},
      {"the menu", {Scene::Main, false, false, false, false}, Action::OpenExitDialog},
      {"the menu's exit dialog", {Scene::Main, false, false, false, true}, Action::CloseExitDialog},
      {"the menu under the store",
       {Scene::Main, false, true, false, false},
       Action::OfferFreeCoins},
      {"the menu under the daily gift", {Scene::Main, false, false, true, false}, Action::Nothing},
      {"the store over the daily gift",
       {Scene::Main, false, true, true, false},
       Action::OfferFreeCoins},
      {"the menu under an advert", {Scene::Main, true, false, false, false}, Action::Nothing},
      {"the level editor", {Scene::Other, false, false, false, false}, Action::Nothing},
      {"the level editor, a store flag astray",
       {Scene::Other, false, true, false, false},
       Action::Nothing},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, so one broken priority
  // shows its whole effect at once.
  for (const Case& c : cases) {
    EXPECT_EQ(backkey::Decide(c.now), c.action) << c.what;
  }
}

// Read together, the rows give an order: advert, store, waiting card, panel, solved card, and only
// then the scene's own action. Inside the store the claim flag gives ClaimFreeCoins, the offer
// flag gives CloseStore, and neither gives OfferFreeCoins. The offer flag counts only while the
// store is up: on the menu with the store closed it is passed over and the answer is
// OpenExitDialog.
TEST(BackKeyRule, TheTopmostThingClosesFirstThenTheSceneActsAsItsButtonsDo) {
  // Each Showing reads: scene, advert, store, a card to answer, exit dialog, then a panel over
  // the screen, the store's free-coin offer, its claim screen, light out's solved card.
  const Case cases[] = {
      {"settings over the menu",
       {Scene::Main, false, false, false, false, true},
       Action::ClosePanel},
      {"the language picker, credits or the fan over the menu",
       {Scene::Main, false, false, false, false, true},
       Action::ClosePanel},
      {"a panel over a level: settings, a buy panel, the goal zoom",
       {Scene::Play, false, false, false, false, true},
       Action::ClosePanel},
      {"an editor panel", {Scene::Other, false, false, false, false, true}, Action::ClosePanel},
      {"an editor panel under an advert",
       {Scene::Other, true, false, false, false, true},
       Action::Nothing},
      {"the store over a panel",
       {Scene::Main, false, true, false, false, true},
       Action::OfferFreeCoins},
      {"the store's free-coin offer",
       {Scene::Main, false, true, false, false, false, true},
       Action::CloseStore},
      {"the offer in a level",
       {Scene::Play, false, true, false, false, false, true},
       Action::CloseStore},
      {"the offer under an advert",
       {Scene::Main, true, true, false, false, false, true},
       Action::Nothing},
      {"the claim of coins a video earned",
       {Scene::Main, false, true, false, false, false, false, true},
       Action::ClaimFreeCoins},
      {"an offer flag astray with the store closed",
       {Scene::Main, false, false, false, false, false, true},
       Action::OpenExitDialog},
      {"the daily gift over a panel",
       {Scene::Main, false, false, true, false, true},
       Action::Nothing},
      {"light out's solved card",
       {Scene::Play, false, false, false, false, false, false, false, true},
       Action::BackToList},
      {"a panel over light out's solved card",
       {Scene::Play, false, false, false, false, true, false, false, true},
       Action::ClosePanel},
      {"the store over light out's solved card",
       {Scene::Play, false, true, false, false, false, false, false, true},
       Action::OfferFreeCoins},
      {"light out's solved card under an advert",
       {Scene::Play, true, false, false, false, false, false, false, true},
       Action::Nothing},
  };
  for (const Case& c : cases) {
    // Equal actions can come from different rows, so the label is what tells apart, say, the
    // several ClosePanel cases when one fails.
    EXPECT_EQ(backkey::Decide(c.now), c.action) << c.what;
  }
}
