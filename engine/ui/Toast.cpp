// The toast's fade, in real time so that it also runs while the game is paused.
#include "engine/ui/Toast.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

// Fades a message in, holds it and fades it out. Show resets the age and activates the object,
// then Update adds real time, poses it through AlphaAt and deactivates it at the end. Showing
// again midway restarts the fade with the new text.
float Toast::AlphaAt(float seconds) {
  if (seconds < 0) return 0;
  if (seconds < kFadeSeconds) return seconds / kFadeSeconds;
  // Negative during the hold, then the time spent fading out.
  float down = seconds - kFadeSeconds - kHoldSeconds;
  if (down <= 0) return 1;
  return std::max(0.f, 1 - down / kFadeSeconds);
}

void Toast::Pose(float alpha) {
  object().transform.alpha = alpha;
  // The offset shrinks to zero as the toast becomes opaque.
  object().anim.offset.y = (1 - alpha) * kRisePixels;
}

void Toast::Show(const std::string& text) {
  if (Label* l = label.get()) l->text = text;
  age_ = 0;
  showing_ = true;
  object().SetActive(true);
  Pose(0);
  if (object().live()) engine().KeepAwake();
}

void Toast::Update() {
  if (!showing_) return;
  age_ += engine().time().unscaledDeltaTime;
  Pose(AlphaAt(age_));
  if (age_ >= 2 * kFadeSeconds + kHoldSeconds) {
    showing_ = false;
    object().SetActive(false);
    return;
  }
  engine().KeepAwake();
}

void Toast::Dump(std::ostream& out) const {
  if (showing_) out << " toast";
}

bool Toast::ShowIn(Engine& engine, const std::string& text) {
  // Logged first, so the message is recorded even when no toast is found.
  Log::Info("toast: " + text);
  Toast* toast = engine.FindComponent<Toast>();
  if (!toast) return false;
  toast->Show(text);
  return true;
}

}  // namespace engine
