// What the device back key does, from what the screen shows when it goes down. One rule for every
// scene, so that the key and the buttons it stands for lead to the same places.
#pragma once

namespace backkey {

enum class Scene { Play, Main, Other };

// What shows at the moment the key goes down.
struct Showing {
  Scene scene = Scene::Other;
  bool advert = false;         // a full-screen advert: it keeps the key from the game
  bool store = false;          // the coin store, over any scene
  bool mustAnswer = false;     // a card the player answers first: the main menu's daily gift
  bool exitDialog = false;     // the main menu's exit dialog
  bool panel = false;          // a panel of the scene over its screen: settings, the language
                               // picker, the radial fan, credits, a buy panel, the goal zoom, an
                               // editor panel
  bool freeCoinOffer = false;  // the store's free-coin offer, over the store
  bool claimScreen = false;    // the store's claim of free coins after their video
  bool resultCard = false;     // light out's solved card
};

enum class Action {
  Nothing,
  OfferFreeCoins,   // the store's free-coin screen
  CloseStore,       // the offer and the store under it, together
  ClaimFreeCoins,   // the claim screen's own way out: the coins, and the store closed
  ClosePanel,       // the topmost panel, as its close button does
  GoHome,           // a play scene's way back to the main menu, as its home button goes
  BackToList,       // the level list of the scene, as the solved card's list button goes
  OpenExitDialog,   // the main menu's exit dialog
  CloseExitDialog,  // the same dialog, open already, closed again
};

// The key closes what is on top first. A full-screen advert keeps it. The store on top offers its
// free coins; on that offer the key closes the offer and the store together, and on the claim of
// coins already earned it claims them. The main menu keeps the key while a card waits for its
// answer. Then the topmost panel closes. With nothing open each scene acts as its buttons do: a
// play scene goes home (from light out's solved card: to its level list), and the main menu opens
// its exit dialog, or closes it when it is open. Scenes other than the menu and the two play
// scenes only close their own panels.
Action Decide(const Showing& now);

}  // namespace backkey
