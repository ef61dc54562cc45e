// The day's puzzle on the main menu: the local day's two boards (a picture and a light-out
// board), each with its best time, the streak of days in a row, and the buttons that open them.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "src/board/rules/BoardCode.h"

class DailyPuzzle : public engine::ComponentOf<DailyPuzzle> {
 public:
  engine::Handle<engine::Label> streakTxt;
  engine::Handle<engine::Label> pictureTimeTxt;
  engine::Handle<engine::Label> lightOutTimeTxt;

  // Each time the menu shows: today's boards, their best times and the streak, from the store.
  void OnEnable() override;
  // A new local day while the menu stands open brings the new day's boards: a frame is asked for at
  // the next midnight.
  void Update() override;
  void Refresh();
  // Opens today's picture or light-out board as the day's puzzle.
  void OpenPicture();
  void OpenLightOut();

  // The codes of today's boards, as the menu last made them.
  const std::string& PictureCode() const { return pictureCode_; }
  const std::string& LightOutCode() const { return lightOutCode_; }

 private:
  void Open(const std::string& code);
  long long day_ = 0;
  std::string pictureCode_;
  // Seconds from now to the next local midnight.
  double SecondsToNextDay() const;
  std::string lightOutCode_;
};
