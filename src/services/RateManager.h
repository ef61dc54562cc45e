// The rate prompt: every fifth colour-flip level start asks the player to rate the game, with the
// level clock held until the player answers.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "src/services/Links.h"
#include "src/services/Singleton.h"

class RateBox;

class RateManager : public Singleton<RateManager> {
 public:
  engine::Handle<RateBox> rateBox;
  // The level clock waits while the prompt is up and runs on once it is answered; the layout
  // points both at the level timer. The prompt's texts are catalogue labels refreshed when shown.
  std::function<void()> holdClock;
  std::function<void()> resumeClock;
  // Neither is stored: both live as long as this object.
  bool rateOff = false;
  int playCount = 0;
  // The store page the rate button opens ("Data/links", as the menu's rate and share buttons).
  Links links;

  static constexpr int kPromptEvery = 5;

  // Called by the board right after it counted a level start.
  void CheckRateCount();
  bool IsPromptShowing() const;
  // Hides an unanswered prompt without an answer and without running the clock: its level is
  // being left. The prompt's canvas outlives the scene, and would otherwise show over the next.
  void PutAway();
};

// The prompt panel; its two operations are bound to the panel's buttons.
class RateBox : public engine::ComponentOf<RateBox> {
 public:
  void RateNow();
  void NotNow();

 private:
  void Close();
};
