// A 2D box collider on a world object: it takes presses and finger entries and answers the point
// query.
#pragma once

#include "engine/core/Object.h"

namespace engine {

class BoxCollider : public ComponentOf<BoxCollider> {
 public:
  Vec2 size;  // in the object's units; zero uses the object's size, or the size of its picture
  Vec2 offset;

  bool IsCollider() const override { return true; }
  bool ContainsWorldPoint(Vec2 world) const override;
  Vec2 EffectiveSize() const;
  void Dump(std::ostream& out) const override;
};

}  // namespace engine
