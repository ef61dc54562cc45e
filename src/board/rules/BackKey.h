// What the device back key does, from what the screen shows when it goes down. One rule for every
// scene, so that the key and the buttons it stands for lead to the same places.
#pragma once

namespace backkey {

enum class Scene { Play, Main, Other };

// What shows at the moment the key goes down.
struct Showing {
  Scene scene = Scene::Other;
  bool advert = false;      // a full-screen advert: it keeps the key from the game
  bool store = false;       // the coin store, over any scene
  bool mustAnswer = false;  // a card the player answers first: the main menu's daily gift
  bool exitDialog = false;  // the main menu's exit dialog
};

enum class Action {
  Nothing,
  OfferFreeCoins,   // the store's free-coin screen
  GoHome,           // a play scene's way back to the main menu, as its home button goes
  OpenExitDialog,   // the main menu's exit dialog
  CloseExitDialog,  // the same dialog, open already, closed again
};

// Scenes other than the menu and the two play scenes ignore the key, and so does the game under a
// full-screen advert. Otherwise the store offers its free coins in every scene; a
// play scene goes home (whatever card is up there: leaving ends the level and its prompts); the
// main menu keeps the key while a card waits for its answer and otherwise opens the exit dialog,
// or closes it when it is open.
Action Decide(const Showing& now);

}  // namespace backkey
