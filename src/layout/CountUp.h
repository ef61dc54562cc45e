// A coin balance that counts up: when its label's number grows, the label shows the numbers in
// between for a moment, ending on the number written.
#pragma once

#include <optional>

#include "engine/core/Object.h"

namespace layout {

// On a label's object. Only the drawing rolls: the label's text is the stored balance at once, so
// what the screen settles on is what is stored. A number that falls (coins paid) shows at once, and
// so does the number a balance has when it comes into view (unless it counts from zero).
class CountUp : public engine::ComponentOf<CountUp> {
 public:
  float seconds = 0.6f;
  // A reward's amount, which counts up from nothing each time it is shown.
  bool fromZero = false;

  void OnEnable() override;
  void Update() override;

 private:
  void Settle();
  std::optional<long> shown_;  // the number on screen
  long from_ = 0;
  long to_ = 0;
  float t_ = 0;
  bool rolling_ = false;
  bool adopt_ = true;
};

}  // namespace layout
