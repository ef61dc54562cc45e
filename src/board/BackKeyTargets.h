// What the back key reaches in one scene. The scene's layout puts it on the scene's controller and
// points it at the controller's own operations; the level timer, which watches the key in every
// scene, asks the back-key rule what to do and calls the one it names.
#pragma once

#include <functional>

#include "engine/core/Object.h"

class BackKeyTargets : public engine::ComponentOf<BackKeyTargets> {
 public:
  // A play scene's way back to the main menu: the one its home button takes.
  std::function<void()> home;
  // The main menu's exit dialog.
  std::function<bool()> exitDialogShowing;
  std::function<void()> openExitDialog;
  std::function<void()> closeExitDialog;
  // A card over the main menu that the player answers first (the daily gift).
  std::function<bool()> mustAnswer;
};
