// The light-out solved screen: fills in the time and the best time and rises in when it is shown.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Label.h"

class InvertGameOverScreen : public engine::ComponentOf<InvertGameOverScreen> {
 public:
  engine::Handle<engine::Label> timeTxt;
  engine::Handle<engine::Label> bestTimeTxt;
  // Shown only when there is a next level to go to; allDoneTxt takes its place after the last one.
  engine::Handle<engine::Object> nextButton;
  engine::Handle<engine::Object> allDoneTxt;
  // Shown when the solve's time is the level's new best.
  engine::Handle<engine::Object> newBestTxt;
  // A board from a code: what it paid, in the next button's place.
  engine::Handle<engine::Label> sharedNote;
  // "Presses N · fewest M", and the line shown when a hint helped.
  engine::Handle<engine::Label> pressesTxt;
  engine::Handle<engine::Object> hintTxt;
  // The card; its "Open" trigger plays when the screen is shown.
  engine::Handle<engine::Animator> card;

  void RemapReferences(const engine::CloneMap& map) override;
  void OnEnable() override;
};
