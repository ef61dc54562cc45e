// A short message over the screen that fades in, stays a moment and fades out ("copied", "no video
// yet"). The look is the layout's; the timing and the one place to show it are here.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"

namespace engine {

class Toast : public ComponentOf<Toast> {
 public:
  static constexpr float kFadeSeconds = 0.25f;
  static constexpr float kHoldSeconds = 1.8f;
  // Screen pixels the card rises as it fades in and sinks again as it fades out.
  static constexpr float kRisePixels = 24;

  Handle<Label> label;  // the message; the toast's object is the card that fades

  // Shows the message at once (a toast already showing takes the new text and starts again).
  void Show(const std::string& text);
  bool showing() const { return showing_; }
  // Alpha of the card at a time since it was shown: up, hold, down, gone.
  static float AlphaAt(float seconds);

  void Update() override;
  void Dump(std::ostream& out) const override;

  // Logs the message and shows it on the first toast of the loaded scenes; false when no scene has
  // one (the line is logged all the same, so headless runs can check it).
  static bool ShowIn(Engine& engine, const std::string& text);

 private:
  void Pose(float alpha);

  bool showing_ = false;
  float age_ = 0;
};

}  // namespace engine
