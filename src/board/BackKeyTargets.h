// What the back key reaches in one scene. The scene's layout puts it on the scene's controller and
// points it at the controller's own operations; the level timer, which watches the key in every
// scene, asks the back-key rule what to do and calls the one it names.
#pragma once

#include <functional>
#include <vector>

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
  // A solved card whose back leads to the scene's level list (light out's).
  std::function<bool()> resultShowing;
  std::function<void()> backToList;

  // A panel over the scene's screen, closed by the key as by its own close button.
  struct Panel {
    std::function<bool()> showing;
    std::function<void()> close;
  };
  // Topmost first: the key closes the first one showing.
  std::vector<Panel> panels;

  // The first panel showing, or none.
  const Panel* TopPanel() const {
    for (const Panel& p : panels) {
      if (p.showing && p.showing()) return &p;
    }
    return nullptr;
  }
  // A panel that shows while an object is shown.
  static Panel ShownAs(engine::Handle<engine::Object> panel, std::function<void()> close) {
    return {[panel] { return panel && panel->activeInHierarchy(); }, std::move(close)};
  }
};
