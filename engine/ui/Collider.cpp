// Point tests through the inverse of the object's world map.
#include "engine/ui/Collider.h"

#include <cmath>

#include "engine/ui/Image.h"

namespace engine {

// Tests a world point against a box by undoing the object's world matrix and comparing with half
// the box size, edges included. The size falls back from the collider to the object, its picture
// and finally 1 by 1.
Vec2 BoxCollider::EffectiveSize() const {
  if (size.x > 0 && size.y > 0) return size;
  Vec2 own = object().transform.size;
  if (own.x > 0 && own.y > 0) return own;
  if (const Image* image = object().Get<Image>()) return image->DrawSize();
  return {1, 1};
}

bool BoxCollider::ContainsWorldPoint(Vec2 world) const {
  Affine m = object().WorldMatrix();
  float det = m.a * m.d - m.b * m.c;
  // An object scaled to zero has no inverse, so nothing hits it.
  if (std::fabs(det) < 1e-12f) return false;
  Vec2 q = world - m.Origin();
  Vec2 local{(m.d * q.x - m.c * q.y) / det, (-m.b * q.x + m.a * q.y) / det};
  local = local - offset;
  Vec2 s = EffectiveSize();
  return std::fabs(local.x) <= s.x / 2 && std::fabs(local.y) <= s.y / 2;
}

void BoxCollider::Dump(std::ostream& out) const {
  if (!enabled) out << " collider=off";
}

}  // namespace engine
