// The card's height follows its screen: a smooth glide between heights, the children moving with
// the top edge so nothing inside jumps when the card grows around it.
#include "src/layout/CardFit.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace layout {

// Each frame the first stop in effect names the wanted height, and a change of it restarts the
// glide from the height on screen, so an interrupted glide turns without a jump. Anchor has to run
// before Apply, which places children by index from the distances Anchor stored once. A child
// appended after that is left where it stands, while reordering the children would give them each
// other's distances.
void CardFit::Anchor() {
  if (anchored_) return;
  anchored_ = true;
  const float top = -object().transform.size.y / 2;
  for (const auto& child : object().children())
    belowTop_.push_back(child->transform.position.y - top);
  from_ = to_ = object().transform.size.y;
  t_ = seconds;
}

float CardFit::Wanted() const {
  for (const Stop& stop : stops) {
    const engine::Object* o = stop.when.get();
    if (o && o->activeInHierarchy()) return stop.height;
  }
  return to_;
}

void CardFit::Apply(float height) {
  engine::Object& card = object();
  card.transform.size.y = height;
  const float top = -height / 2;
  const auto& children = card.children();
  for (size_t i = 0; i < children.size() && i < belowTop_.size(); ++i) {
    children[i]->transform.position.y = top + belowTop_[i];
  }
}

void CardFit::OnEnable() {
  Anchor();
  from_ = to_ = Wanted();
  t_ = seconds;
  Apply(to_);
}

void CardFit::Update() {
  Anchor();
  const float wanted = Wanted();
  if (wanted != to_) {
    from_ = object().transform.size.y;
    to_ = wanted;
    t_ = 0;
  }
  if (t_ >= seconds) return;
  t_ = std::min(seconds, t_ + engine().time().deltaTime);
  const float u = seconds > 0 ? t_ / seconds : 1;
  // Starts and ends slowly: a quarter of the way through, 0.0625 * 2.5 gives about 0.16 of the
  // change, and halfway gives exactly 0.5.
  const float eased = u * u * (3 - 2 * u);
  Apply(from_ + (to_ - from_) * eased);
  if (t_ < seconds) engine().KeepAwake();
}

void CardFit::RemapReferences(const engine::CloneMap& map) {
  for (Stop& stop : stops) map.Remap(stop.when);
}

}  // namespace layout
