// The back key's rule over what may show when it goes down, in each kind of scene.
#include <gtest/gtest.h>

#include "src/board/rules/BackKey.h"

namespace {

using backkey::Action;
using backkey::Scene;
using backkey::Showing;

// Pairs one state of the screen with the action backkey::Decide must give for it. The rule takes
// the whole state as a value, so no scene has to be built.
struct Case {
  const char* what;
  Showing now;
  Action action;
};

}  // namespace

// The rows that set two flags fix the precedence: an advert silences the key even over the store,
// and the store answers before the daily gift. Outside a level and the menu the key does nothing,
// whatever flag is set.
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
  // The row's description is printed on failure, as the bare flags would be hard to tell apart.
  for (const Case& c : cases) {
    EXPECT_EQ(backkey::Decide(c.now), c.action) << c.what;
  }
}
