// Rolling a coin balance towards its new value.
#include "src/layout/CountUp.h"

#include <charconv>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"

namespace layout {
namespace {

// Compares the number in the label's text with the last target and, when it rises, draws the
// numbers in between while the text stays as written. OnEnable decides whether the first number is
// adopted at once or counted up from zero. Settle ends a roll by clearing the drawn text, and also
// handles falling numbers and text that isn't wholly a number, such as "1,200".
std::optional<long> NumberIn(const std::string& text) {
  long value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

}  // namespace

void CountUp::OnEnable() {
  adopt_ = !fromZero;
  if (fromZero) {
    rolling_ = false;
    shown_ = 0;
    to_ = 0;
  }
}

void CountUp::Settle() {
  rolling_ = false;
  auto* label = object().Get<engine::Label>();
  if (!label) return;
  label->drawnText.clear();
  shown_ = NumberIn(label->text);
  if (shown_) to_ = *shown_;
}

void CountUp::Update() {
  auto* label = object().Get<engine::Label>();
  if (!label) return;
  const std::optional<long> written = NumberIn(label->text);
  if (adopt_ || !written) {
    adopt_ = false;
    Settle();
    return;
  }
  if (*written != to_) {
    if (!shown_ || *written < *shown_ || seconds <= 0) {
      Settle();
      return;
    }
    from_ = *shown_;
    to_ = *written;
    t_ = 0;
    rolling_ = true;
  }
  if (!rolling_) return;
  t_ += engine().time().unscaledDeltaTime;
  if (t_ >= seconds) {
    Settle();
    return;
  }
  const float u = t_ / seconds;
  // Fast first, then slowing: halfway from 100 to 200 this is 0.75, so 175 is drawn.
  const float eased = 1 - (1 - u) * (1 - u);
  shown_ = from_ + long(float(to_ - from_) * eased);
  label->drawnText = std::to_string(*shown_);
  engine().KeepAwake();
}

}  // namespace layout
